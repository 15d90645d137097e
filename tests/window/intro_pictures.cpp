// SPDX-License-Identifier: MIT
#include "tests/window/intro_pictures.h"

#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <fstream>

#include "tests/window/x11_session.h"

namespace xsession {

namespace {

// Records the pictures an X window goes through and tells which step of a sideways slide each one
// shows. DamageWatch sends keys and, in Until, reads the window after each damage report, keeping
// the pictures that differ from the one before. SlideStep and SlideSteps reduce pictures to one
// number per text cell and compare these with what each step should look like. HeadlessPicture
// runs the program without a window to get a picture to compare with.
constexpr int kWidth = 720, kHeight = 400, kColumns = 80, kRows = 25;
constexpr int kCellWidth = kWidth / kColumns, kCellHeight = kHeight / kRows;

// Each 9x16 cell of a picture as a number.
std::vector<std::uint64_t> CellsOf(const Pixels& picture) {
  std::vector<std::uint64_t> cells(kColumns * kRows, 14695981039346656037ull);
  // The empty result makes StepOf answer 0, so a picture of the wrong size matches no step.
  if (picture.size() != static_cast<std::size_t>(kWidth) * kHeight) return {};
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      // Pixel x=100, y=50 lies in cell row 3, column 11, so it goes into cells[251].
      std::uint64_t& h =
          cells[static_cast<std::size_t>((y / kCellHeight) * kColumns + x / kCellWidth)];
      // Multiplying after each pixel makes the order count, not just the set of colours; the
      // unsigned overflow wraps harmlessly.
      h = (h ^ picture[static_cast<std::size_t>(y) * kWidth + x]) * 1099511628211ull;
    }
  return cells;
}

// Builds the expected screen for each step from 1 to 80 and returns the first that fits cell for
// cell, or 0. Odd and even rows move in opposite directions, over the cells of before. Where
// several steps look alike, the lowest is returned.
int StepOf(const std::vector<std::uint64_t>& shown, const std::vector<std::uint64_t>& before,
           const std::vector<std::uint64_t>& image, bool in) {
  if (shown.empty() || before.empty() || image.empty()) return 0;
  const auto at = [](const std::vector<std::uint64_t>& cells, int row, int column) {
    return cells[static_cast<std::size_t>((row - 1) * kColumns + column - 1)];
  };
  for (int s = 1; s <= 80; ++s) {
    bool match = true;
    for (int row = 1; row <= kRows && match; ++row)
      for (int column = 1; column <= kColumns && match; ++column) {
        const bool odd = row % 2 == 1;
        std::uint64_t expected = at(before, row, column);
        // At s=3 an odd row shows image columns 1-3 in columns 78-80, entering from the right; an
        // even row shows image columns 78-80 in columns 1-3, entering from the left.
        if (in && odd && column >= 81 - s) expected = at(image, row, column - (80 - s));
        if (in && !odd && column <= s) expected = at(image, row, column + 80 - s);
        // At s=3 an odd row has moved left, with image columns 4-80 in columns 1-77; an even row
        // has moved right, with image columns 1-77 in columns 4-80.
        if (!in && odd && column + s <= 80) expected = at(image, row, column + s);
        if (!in && !odd && column > s) expected = at(image, row, column - s);
        match = at(shown, row, column) == expected;
      }
    if (match) return s;
  }
  return 0;
}

}  // namespace

// To be checked before a DamageWatch is made: the constructor does not look at the result of its
// own query.
bool DamageWatch::Available(Display* display) {
  int event = 0, error = 0, opcode = 0, major = 0, minor = 0;
  return XDamageQueryExtension(display, &event, &error) &&
         XTestQueryExtension(display, &event, &error, &major, &minor) &&
         XQueryExtension(display, "XTEST", &opcode, &event, &error);
}

DamageWatch::DamageWatch(Display* display, Window window) : display_(display), window_(window) {
  int error = 0;
  XDamageQueryExtension(display_, &eventBase_, &error);
  // NonEmpty reports once when damage begins and then stays quiet until the damage is subtracted,
  // as Until does before each read.
  damage_ = XDamageCreate(display_, window_, XDamageReportNonEmpty);
  const WindowSize size = SizeOf(display_, window_);
  width_ = size.width;
  height_ = size.height;
  XWindowAttributes attributes{};
  if (XShmQueryExtension(display_) == True &&
      XGetWindowAttributes(display_, window_, &attributes) != 0) {
    auto* segment = new XShmSegmentInfo{};
    XImage* image = XShmCreateImage(
        display_, attributes.visual, static_cast<unsigned>(attributes.depth), ZPixmap, nullptr,
        segment, static_cast<unsigned>(width_), static_cast<unsigned>(height_));
    if (image != nullptr) {
      segment->shmid = shmget(
          IPC_PRIVATE,
          static_cast<std::size_t>(image->bytes_per_line) * static_cast<std::size_t>(image->height),
          IPC_CREAT | 0600);
      segment->shmaddr = image->data = static_cast<char*>(shmat(segment->shmid, nullptr, 0));
      segment->readOnly = False;
      XShmAttach(display_, segment);
      // The server has to handle the attach before the segment is marked for removal; once marked,
      // it goes when both sides have detached, even if the process dies.
      XSync(display_, False);
      shmctl(segment->shmid, IPC_RMID, nullptr);
      image_ = image;
      segment_ = segment;
    } else {
      delete segment;
    }
  }
  // XTest keys go to whichever window has the focus, so Key depends on this.
  XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
  XSync(display_, False);
  last_ = Read();
}

DamageWatch::~DamageWatch() {
  XDamageDestroy(display_, damage_);
  if (auto* segment = static_cast<XShmSegmentInfo*>(segment_)) {
    XShmDetach(display_, segment);
    XSync(display_, False);
    shmdt(segment->shmaddr);
    auto* image = static_cast<XImage*>(image_);
    // shmdt has already unmapped the pixels, so the image must not keep pointing at them.
    image->data = nullptr;
    XDestroyImage(image);
    delete segment;
  }
  XSync(display_, False);
}

void DamageWatch::Key(unsigned long keysym) {
  const KeyCode code = XKeysymToKeycode(display_, keysym);
  XTestFakeKeyEvent(display_, code, True, 0);
  XTestFakeKeyEvent(display_, code, False, 0);
  XFlush(display_);
}

Pixels DamageWatch::Read() const {
  Pixels pixels;
  auto* shared = static_cast<XImage*>(image_);
  XImage* image = shared;
  if (shared == nullptr || !XShmGetImage(display_, window_, shared, 0, 0, AllPlanes))
    image = XGetImage(display_, window_, 0, 0, static_cast<unsigned>(width_),
                      static_cast<unsigned>(height_), AllPlanes, ZPixmap);
  if (image == nullptr) return pixels;
  pixels.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
  // Pixels already laid out as 0x00RRGGBB are copied row by row, since bytes_per_line may be more
  // than width * 4. The top byte is cleared afterwards so that it cannot make equal pictures
  // differ.
  if (image->bits_per_pixel == 32 && image->red_mask == 0xFF0000 && image->blue_mask == 0xFF) {
    for (int y = 0; y < height_; ++y)
      std::memcpy(&pixels[static_cast<std::size_t>(y) * width_],
                  image->data + static_cast<std::ptrdiff_t>(y) * image->bytes_per_line,
                  static_cast<std::size_t>(width_) * 4);
    for (std::uint32_t& p : pixels) p &= 0xFFFFFF;
  } else {
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x)
        pixels[static_cast<std::size_t>(y) * width_ + x] =
            static_cast<std::uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF);
  }
  // Only an image from XGetImage is freed here; the shared one serves the next read.
  if (image != shared) XDestroyImage(image);
  return pixels;
}

// Returns the pictures collected whether done was met or time ran out, so the caller has to look
// at the last one to know which.
std::vector<Shot> DamageWatch::Until(const std::function<bool(const Pixels&)>& done,
                                     int timeoutMs) {
  using Clock = std::chrono::steady_clock;
  const auto until = Clock::now() + std::chrono::milliseconds(timeoutMs);
  std::vector<Shot> pictures;
  while (Clock::now() < until) {
    // Xlib may already hold events it has read from the socket, which poll would not see, so its
    // queue is asked first.
    if (XPending(display_) == 0) {
      pollfd fd{ConnectionNumber(display_), POLLIN, 0};
      poll(&fd, 1, 5);
      continue;
    }
    bool damaged = false;
    // Emptying the queue turns a burst of reports into one read; other events on this connection
    // are dropped.
    while (XPending(display_) > 0) {
      XEvent event;
      XNextEvent(display_, &event);
      damaged = damaged || event.type == eventBase_ + XDamageNotify;
    }
    if (!damaged) continue;
    // What is damaged after this shows in a report of its own.
    XDamageSubtract(display_, damage_, None, None);
    Pixels picture = Read();
    if (picture == last_) continue;
    last_ = picture;
    // Taken after the read, on the steady clock: only differences between these times mean
    // anything.
    const auto at =
        std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch());
    pictures.push_back({std::move(picture), at.count()});
    if (done(pictures.back().pixels)) break;
  }
  return pictures;
}

int SlideStep(const Pixels& picture, const Pixels& before, const Pixels& image, bool in) {
  return StepOf(CellsOf(picture), CellsOf(before), CellsOf(image), in);
}

std::vector<Step> SlideSteps(const std::vector<Shot>& shots, const Pixels& before,
                             const Pixels& image, bool in) {
  const std::vector<std::uint64_t> beforeCells = CellsOf(before), imageCells = CellsOf(image);
  std::vector<Step> steps;
  // Pictures that fit no step are left out, so the result can be shorter than shots.
  for (const Shot& shot : shots)
    if (const int s = StepOf(CellsOf(shot.pixels), beforeCells, imageCells, in); s != 0)
      steps.push_back({s, shot.at});
  return steps;
}

Pixels HeadlessPicture(const std::string& korvan, const std::string& data, const std::string& dir,
                       const std::string& script) {
  const std::string scriptPath = dir + "/headless-script.txt", shot = dir + "/headless.png";
  // The temporary stream closes at the end of this statement, so the script is completely written
  // before the program starts.
  std::ofstream(scriptPath) << script << "screenshot " << shot << "\n";
  Process run({korvan, "--headless", "--script", scriptPath, "--data", data}, {});
  run.Wait(60000);
  int w = 0, h = 0;
  auto pixels = ReadPng(shot, w, h);
  // Both names are fixed within dir; removing the picture keeps a later failed run from reading
  // this one.
  unlink(shot.c_str());
  unlink(scriptPath.c_str());
  return pixels && w == kWidth && h == kHeight ? *pixels : Pixels{};
}

}  // namespace xsession
