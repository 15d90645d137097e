// SPDX-License-Identifier: MIT
#include "tests/window/x11_session.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <png.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

// Runs child processes, a private X server among them, and talks to that server as an ordinary
// Xlib client, so that tests can find a window, read its title, icon and pixels, type into it and
// ask it to close. XvfbServer owns the server process and a Display connection; callers hand that
// Display to the window functions, and the server's name to SendKeys, which runs xdotool through
// Process. Waiting is done by polling, and the timeouts add up the naps, not the time spent in the
// calls between them.
extern char** environ;

namespace xsession {

namespace {

void Nap(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Counts the zero bits below the mask's lowest set bit: 0xff0000 gives 16, 0xff00 gives 8. An
// empty mask gives 0; without the test for it the loop would not end.
int Shift(unsigned long mask) {
  int shift = 0;
  while (mask != 0 && (mask & 1) == 0) {
    mask >>= 1;
    ++shift;
  }
  return shift;
}

}  // namespace

std::string TitleOf(Display* display, Window window) {
  std::string title;
  Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  // The length is in 32-bit units, so at most 4096 bytes of title are read. A property of another
  // type yields no items, which leaves the title empty for the fallback below.
  if (XGetWindowProperty(display, window, netName, 0, 1024, False, utf8, &type, &format, &count,
                         &after, &data) == Success &&
      data != nullptr) {
    title.assign(reinterpret_cast<const char*>(data), count);
    XFree(data);
  }
  // Programs that set only the older WM_NAME (xterm).
  char* name = nullptr;
  if (title.empty() && XFetchName(display, window, &name) != 0 && name != nullptr) {
    title = name;
    XFree(name);
  }
  return title;
}

std::vector<std::uint32_t> IconOf(Display* display, Window window) {
  std::vector<std::uint32_t> icon;
  const Atom property = XInternAtom(display, "_NET_WM_ICON", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, property, 0, 1 << 20, False, XA_CARDINAL, &type, &format,
                         &count, &after, &data) == Success &&
      data != nullptr) {
    // Xlib hands 32-bit items over as longs.
    const auto* items = reinterpret_cast<const unsigned long*>(data);
    // Other formats arrive as chars or shorts, and reading those as longs would run past the data.
    // The cast keeps the low 32 bits where a long has 64.
    if (format == 32)
      for (unsigned long i = 0; i < count; ++i)
        icon.push_back(static_cast<std::uint32_t>(items[i]));
    XFree(data);
  }
  return icon;
}

bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string rest = path != nullptr ? path : "/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= rest.size()) {
    const std::size_t end = rest.find(':', start);
    const std::string dir =
        rest.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // Empty entries, as in "/bin::/usr/bin" or after a trailing colon, are skipped, so the current
    // directory is not searched.
    if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return false;
}

Process::Process(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                 const std::string& stdoutPath, const std::string& stderrPath) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
  for (const std::string& extra : environment) {
    // The key keeps its '=', so "DISPLAY=:101" replaces DISPLAY but not a longer name that starts
    // the same. An entry must contain '=': npos + 1 is 0, and an empty key would match every
    // inherited variable.
    const std::string key = extra.substr(0, extra.find('=') + 1);
    std::erase_if(env, [&](const std::string& e) { return e.compare(0, key.size(), key) == 0; });
    env.push_back(extra);
  }
  // These arrays point into the strings of argv and env, so neither may change before the spawn.
  std::vector<char*> args, envp;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1,
                                   stdoutPath.empty() ? "/dev/null" : stdoutPath.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2,
                                   stderrPath.empty() ? "/dev/null" : stderrPath.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // posix_spawnp returns an error number rather than setting errno. With pid_ at -1, Running is
  // false and Wait returns nothing.
  if (posix_spawnp(&pid_, args[0], &actions, nullptr, args.data(), envp.data()) != 0) pid_ = -1;
  posix_spawn_file_actions_destroy(&actions);
}

Process::~Process() {
  if (Running()) {
    kill(pid_, SIGKILL);
    // Reaps the killed child, which would otherwise stay as a zombie.
    Wait(5000);
  }
}

bool Process::Running() {
  // Once the child is reaped its pid may belong to another process, so a stored status ends all
  // further waitpid calls.
  if (pid_ <= 0 || status_) return false;
  int status = 0;
  const pid_t done = waitpid(pid_, &status, WNOHANG);
  if (done == pid_) {
    // An exit with code 3 is stored as 3, an end by SIGKILL as -9.
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    return false;
  }
  return true;
}

// Running does the reaping and is tested first, so even a timeout of 0 checks once. The result is
// empty while the process still runs; it is not killed, and Wait may be called again.
std::optional<int> Process::Wait(int timeoutMs) {
  for (int waited = 0; Running() && waited < timeoutMs; waited += 10) Nap(10);
  Running();
  return status_;
}

XvfbServer::XvfbServer(int width, int height) {
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  // A display number nobody holds, from the process id so parallel tests do not collide.
  for (int attempt = 0; attempt < 20 && display_ == nullptr; ++attempt) {
    // Gives 100 to 899: process id 1234 tries 738 first, then 751.
    const int number = 100 + (getpid() * 7 + attempt * 13) % 800;
    const std::string lock = "/tmp/.X" + std::to_string(number) + "-lock";
    if (access(lock.c_str(), F_OK) == 0) continue;
    // append, not ":" + std::to_string(number): g++ 12 at -O3 warns falsely (-Wrestrict) on a
    // short literal plus a temporary string.
    name_ = std::string(":").append(std::to_string(number));
    server_.emplace(
        std::vector<std::string>{"Xvfb", name_, "-screen", "0", screen, "-nolisten", "tcp"},
        std::vector<std::string>{});
    // Connecting fails until the server listens, so it is retried. A server that exits early, for
    // instance because its number was taken meanwhile, ends the wait at once.
    for (int waited = 0; waited < 5000 && display_ == nullptr && server_->Running(); waited += 20) {
      Nap(20);
      display_ = XOpenDisplay(name_.c_str());
    }
    // Destroying the Process kills a server that never answered before the next number is tried.
    if (display_ == nullptr) server_.reset();
  }
}

XvfbServer::~XvfbServer() {
  // The connection goes first: Xlib's default handler exits the whole program when it finds the
  // server gone. SIGTERM then lets Xvfb remove its lock file, which SIGKILL would not.
  if (display_ != nullptr) XCloseDisplay(display_);
  if (server_ && server_->Running()) {
    kill(server_->pid(), SIGTERM);
    server_->Wait(5000);
  }
}

std::optional<Window> FindWindow(Display* display, const std::string& title, int timeoutMs) {
  for (int waited = 0; waited <= timeoutMs; waited += 20) {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) != 0) {
      std::optional<Window> found;
      for (unsigned int i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes{};
        // Only direct children of the root are looked at. The window must also be viewable, since
        // XGetImage fails on an unmapped one.
        if (TitleOf(display, children[i]) == title &&
            XGetWindowAttributes(display, children[i], &attributes) != 0 &&
            attributes.map_state == IsViewable)
          found = children[i];
      }
      if (children != nullptr) XFree(children);
      if (found) return found;
    }
    Nap(20);
  }
  return std::nullopt;
}

WindowSize SizeOf(Display* display, Window window) {
  XWindowAttributes attributes{};
  XGetWindowAttributes(display, window, &attributes);
  return {attributes.width, attributes.height};
}

std::vector<std::uint32_t> Grab(Display* display, Window window, WindowSize& size) {
  size = SizeOf(display, window);
  std::vector<std::uint32_t> pixels;
  XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(size.width),
                            static_cast<unsigned>(size.height), AllPlanes, ZPixmap);
  // The picture is empty on failure, but size is already filled in.
  if (image == nullptr) return pixels;
  const int rs = Shift(image->red_mask), gs = Shift(image->green_mask),
            bs = Shift(image->blue_mask);
  pixels.reserve(static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height));
  for (int y = 0; y < size.height; ++y)
    for (int x = 0; x < size.width; ++x) {
      // XGetPixel takes care of the image's byte order and row padding. With a green mask of
      // 0xff00, pixel 0x123456 gives 0x3400, shifted to 0x34; the packing below expects channels
      // of 8 bits.
      const unsigned long p = XGetPixel(image, x, y);
      const auto r = static_cast<std::uint32_t>((p & image->red_mask) >> rs);
      const auto g = static_cast<std::uint32_t>((p & image->green_mask) >> gs);
      const auto b = static_cast<std::uint32_t>((p & image->blue_mask) >> bs);
      pixels.push_back(r << 16 | g << 8 | b);
    }
  XDestroyImage(image);
  return pixels;
}

void RequestClose(Display* display, Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the event goes to the client that created the window, which decides
  // itself whether to close.
  XSendEvent(display, window, False, NoEventMask, &event);
  // Callers next wait for the program to exit, so without the flush the request could stay in
  // Xlib's buffer.
  XFlush(display);
}

bool SendKeys(const std::string& displayName, Window window, const std::vector<std::string>& keys) {
  const std::string id = std::to_string(window);
  std::vector<std::string> argv{"xdotool", "windowfocus", "--sync", id, "key", "--delay", "40"};
  argv.insert(argv.end(), keys.begin(), keys.end());
  Process xdotool(argv, {"DISPLAY=" + displayName});
  // A timeout gives an empty optional, which does not equal 0 and so counts as failure.
  return xdotool.Wait(10000) == 0;
}

bool WaitForFile(const std::string& path, int timeoutMs) {
  struct stat info {};
  for (int waited = 0; waited <= timeoutMs; waited += 10) {
    // Only existence is checked; a file still being written counts too.
    if (stat(path.c_str(), &info) == 0) return true;
    Nap(10);
  }
  return false;
}

std::optional<std::vector<std::uint32_t>> ReadPng(const std::string& path, int& width,
                                                  int& height) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return std::nullopt;
  // Asking for RGB makes libpng drop any alpha channel, blending onto the zeroed buffer, that is,
  // onto black.
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
  // A row stride of 0 means rows without padding, which the i * 3 indexing below relies on.
  if (png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) == 0) return std::nullopt;
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) *
                                    static_cast<std::size_t>(height));
  for (std::size_t i = 0; i < pixels.size(); ++i)
    pixels[i] =
        std::uint32_t{rgb[i * 3]} << 16 | std::uint32_t{rgb[i * 3 + 1]} << 8 | rgb[i * 3 + 2];
  return pixels;
}

}  // namespace xsession
