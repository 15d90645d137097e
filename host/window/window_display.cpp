#include "host/window/window_display.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "render/frame_renderer.h"

namespace window {

namespace {

[[noreturn]] void Fail(const char* what) {
  throw std::runtime_error(std::string(what) + ": " + SDL_GetError());
}

bool IsXrgb(const SDL_PixelFormat* f) {
  return f->BytesPerPixel == 4 && f->Rmask == 0xFF0000 && f->Gmask == 0x00FF00 &&
         f->Bmask == 0x0000FF;
}

}  // namespace

WindowDisplay::WindowDisplay(const host::HostOptions& options) : scaling_(options.scaling) {
  // The window system takes the pixels straight, with no graphics driver in between.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");

  // The room on the screen, less an allowance for the title bar and frame.
  SDL_Rect usable{0, 0, 1024, 768};
  SDL_GetDisplayUsableBounds(0, &usable);
  const Size room{usable.w - 16, usable.h - 48};
  // A scale asked for that does not fit the screen is cut to the largest that does.
  int scale = options.scale > 0 ? FittingScale(scaling_, options.scale, room) : 0;
  const Size start = StartingSize(scaling_, scale, room);

  Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(kWindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             start.width, start.height, flags);
  if (window_ == nullptr) Fail("cannot open a window");
  x11_.emplace(window_);

  // Sizes are in pixels: where a window coordinate covers several, shrink the window so the
  // picture gets the size asked for in real pixels.
  int w = 0, h = 0, pw = 0, ph = 0;
  SDL_GetWindowSize(window_, &w, &h);
  SDL_GetWindowSizeInPixels(window_, &pw, &ph);
  if (w > 0 && pw > w && !options.fullscreen) {
    const double ratio = static_cast<double>(pw) / w;
    const Size pixelRoom{static_cast<int>(room.width * ratio),
                         static_cast<int>(room.height * ratio)};
    if (options.scale > 0) scale = FittingScale(scaling_, options.scale, pixelRoom);
    const Size pixels = StartingSize(scaling_, scale, pixelRoom);
    SDL_SetWindowSize(window_, static_cast<int>(pixels.width / ratio),
                      static_cast<int>(pixels.height / ratio));
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  }
  if (scale < options.scale)
    std::fprintf(stderr, "korvan: --scale %d does not fit the screen; the window starts at %d\n",
                 options.scale, scale);
  SDL_SetWindowMinimumSize(window_, render::kFrameWidth / 4, render::kFrameHeight / 4);
  if (options.fullscreen) SDL_ShowCursor(SDL_DISABLE);
  SDL_ShowWindow(window_);
  Redraw();
}

WindowDisplay::~WindowDisplay() {
  shared_.reset();  // while the window and its display are there
  if (canvas_ != nullptr) SDL_FreeSurface(canvas_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
}

void WindowDisplay::Resized(int width, int height) {
  if (width == outWidth_ && height == outHeight_) return;
  outWidth_ = width;
  outHeight_ = height;
  placement_ = PlacePicture(scaling_, {outWidth_, outHeight_});
  scaler_.Configure(placement_.width, placement_.height, placement_.smooth);
}

std::uint32_t* WindowDisplay::Target(std::int64_t wall, int& pitch) {
  if (!sharedFailed_) {
    int width = 0, height = 0;
    SDL_GetWindowSizeInPixels(window_, &width, &height);
    if (shared_ == nullptr || shared_->width() != width || shared_->height() != height) {
      shared_.reset();
      shared_ = X11Picture::Create(window_, width, height);
      // Not on X11, or not here: SDL's surface from now on.
      if (shared_ == nullptr) sharedFailed_ = true;
    }
    if (shared_ != nullptr) {
      Resized(width, height);
      return shared_->Pixels(wall, pitch);
    }
  }
  return SurfaceTarget(SDL_GetWindowSurface(window_), pitch);
}

std::uint32_t* WindowDisplay::SurfaceTarget(SDL_Surface* surface, int& pitch) {
  if (surface == nullptr) return nullptr;
  if (surface->w != outWidth_ || surface->h != outHeight_) {
    Resized(surface->w, surface->h);
    if (canvas_ != nullptr) SDL_FreeSurface(canvas_);
    canvas_ = nullptr;
    if (!IsXrgb(surface->format))
      canvas_ =
          SDL_CreateRGBSurfaceWithFormat(0, outWidth_, outHeight_, 32, SDL_PIXELFORMAT_RGB888);
  }
  SDL_Surface* target = canvas_ != nullptr ? canvas_ : surface;
  if (!IsXrgb(target->format)) return nullptr;
  pitch = target->pitch / 4;
  return static_cast<std::uint32_t*>(target->pixels);
}

void WindowDisplay::Publish(const SDL_Rect* rects, int count, std::int64_t wall) {
  if (shared_ != nullptr) {
    const SDL_Rect whole{0, 0, outWidth_, outHeight_};
    shared_->Put(rects != nullptr ? rects : &whole, rects != nullptr ? count : 1, wall);
    return;
  }
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr) return;
  if (canvas_ != nullptr) {
    if (rects == nullptr) {
      SDL_BlitSurface(canvas_, nullptr, surface, nullptr);
    } else {
      for (int i = 0; i < count; ++i) {
        SDL_Rect area = rects[i];
        SDL_BlitSurface(canvas_, &area, surface, &area);
      }
    }
  }
  if (rects != nullptr) {
    SDL_UpdateWindowSurfaceRects(window_, rects, count);
  } else {
    SDL_UpdateWindowSurface(window_);
  }
}

bool WindowDisplay::Show(const render::IndexedFrame& picture, const render::Damage& changed,
                         std::int64_t wall) {
  shown_ = &picture;
  lastWall_ = wall;
  if (changed.empty()) return false;
  const int knownWidth = outWidth_, knownHeight = outHeight_;
  int pitch = 0;
  std::uint32_t* out = Target(wall, pitch);
  if (out == nullptr) return false;
  if (outWidth_ != knownWidth || outHeight_ != knownHeight) {
    Redraw();  // a new size: borders and all
    return shared_ == nullptr;
  }
  std::uint32_t* picturePixels =
      out + static_cast<std::ptrdiff_t>(placement_.y) * pitch + placement_.x;
  std::vector<SDL_Rect> rects;
  for (const render::Rect& frameArea : changed) {
    const render::Rect area = scaler_.PictureArea(frameArea);
    if (area.empty()) continue;
    scaler_.Paint(picture.numbers(), picture.colours(), area, picturePixels, pitch);
    rects.push_back(
        {placement_.x + area.left, placement_.y + area.top, area.width(), area.height()});
  }
  if (rects.empty()) return false;
  Publish(rects.data(), static_cast<int>(rects.size()), wall);
  return shared_ == nullptr;
}

void WindowDisplay::Redraw() {
  // At the time of the last picture: the server takes that one first.
  int pitch = 0;
  std::uint32_t* out = Target(lastWall_, pitch);
  if (out == nullptr) return;
  for (int y = 0; y < outHeight_; ++y)
    std::fill_n(out + static_cast<std::ptrdiff_t>(y) * pitch, outWidth_, 0u);
  if (shown_ != nullptr)
    scaler_.Paint(shown_->numbers(), shown_->colours(), scaler_.Whole(),
                  out + static_cast<std::ptrdiff_t>(placement_.y) * pitch + placement_.x, pitch);
  Publish(nullptr, 0, lastWall_);
}

void WindowDisplay::ToggleFullscreen() {
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  SDL_ShowCursor(full ? SDL_ENABLE : SDL_DISABLE);
  Redraw();
}

}  // namespace window

namespace window {

std::int64_t WindowDisplay::RefreshMicroseconds() const {
  SDL_DisplayMode mode{};
  if (SDL_GetWindowDisplayMode(window_, &mode) != 0 || mode.refresh_rate <= 0) return 0;
  return 1'000'000 / mode.refresh_rate;
}

}  // namespace window
