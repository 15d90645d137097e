// SPDX-License-Identifier: MIT
// Driving the window front-end from outside, through a real X server: a private Xvfb, the
// korvan process, keys through xdotool (XTEST, as from a keyboard), and Xlib for finding,
// screenshotting and closing the window. Shared by the window tests and the window bench.
#pragma once

#include <X11/Xlib.h>
#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace xsession {

// True when a program of that name is on PATH.
bool OnPath(const std::string& program);

class Process {
 public:
  // Starts `argv` with extra environment entries ("NAME=value"); stdout and stderr go to the
  // files given (or are discarded when empty).
  Process(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
          const std::string& stdoutPath = "", const std::string& stderrPath = "");
  ~Process();  // kills the process if it still runs
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  pid_t pid() const { return pid_; }
  bool Running();
  // The exit code once the process has ended within `timeoutMs`; -signal when killed.
  std::optional<int> Wait(int timeoutMs);

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
};

// A private X server on a display of its own, gone with the object.
class XvfbServer {
 public:
  explicit XvfbServer(int width = 1920, int height = 1080);
  ~XvfbServer();
  bool ok() const { return display_ != nullptr; }
  const std::string& name() const { return name_; }  // ":N"
  Display* display() const { return display_; }
  pid_t pid() const { return server_ ? server_->pid() : -1; }

 private:
  std::string name_;
  std::optional<Process> server_;
  Display* display_ = nullptr;
};

// A window's title (_NET_WM_NAME, else WM_NAME).
std::string TitleOf(Display* display, Window window);
// A window's icon (_NET_WM_ICON): width, height, then 0xAARRGGBB pixels; empty for none.
std::vector<std::uint32_t> IconOf(Display* display, Window window);
// The first top-level window with that title, waiting up to `timeoutMs`.
std::optional<Window> FindWindow(Display* display, const std::string& title, int timeoutMs);
struct WindowSize {
  int width = 0, height = 0;
};
WindowSize SizeOf(Display* display, Window window);
// The window's contents as 0x00RRGGBB pixels, row-major.
std::vector<std::uint32_t> Grab(Display* display, Window window, WindowSize& size);
// Asks the window to close, as a window manager's close button does.
void RequestClose(Display* display, Window window);
// Focuses the window and types the keys (xdotool key names) with xdotool.
bool SendKeys(const std::string& displayName, Window window, const std::vector<std::string>& keys);

// Waits until a file exists, up to `timeoutMs`.
bool WaitForFile(const std::string& path, int timeoutMs);
// Reads an 8-bit RGB or RGBA PNG as 0x00RRGGBB pixels.
std::optional<std::vector<std::uint32_t>> ReadPng(const std::string& path, int& width, int& height);

}  // namespace xsession
