// SPDX-License-Identifier: MIT
#include "host/window/window_display.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "host/window/window_icon.h"
#include "render/frame_renderer.h"

namespace window {

namespace {

[[noreturn]] void Fail(const char* what) {
  throw std::runtime_error(std::string(what) + ": " + SDL_GetError());
}

// The pixels painted are 32-bit 0x00RRGGBB words, so only a surface with these masks can be
// painted directly.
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
  SetWindowIcon(window_);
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
  // The first frame paints the whole window (Show), at its time.
  SDL_ShowWindow(window_);
}

WindowDisplay::~WindowDisplay() {
  shared_.reset();  // while the window and its display are there
  // The canvas is this class's own; the window's surface belongs to SDL and goes with the window.
  if (canvas_ != nullptr) SDL_FreeSurface(canvas_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
}

void WindowDisplay::Resized(int width, int height) {
  if (width == outWidth_ && height == outHeight_) return;
  outWidth_ = width;
  outHeight_ = height;
  Place();
}

void WindowDisplay::Place() {
  placement_ = PlacePicture(scaling_, {outWidth_, outHeight_}, shape_);
  scaler_.Configure(shape_.width, placement_.width, placement_.height, placement_.smooth);
}

namespace {

// The shared strip's rows for a window `height` pixels high: a quarter of the window, and at
// least the rows of a few text rows at the common sizes, so a frame's changes mostly fit.
int StripRows(int height) { return std::min(height, std::max(256, height / 4)); }

}  // namespace

bool WindowDisplay::UseShared() {
  // One failure to create the strip, at the start or after a resize, settles on SDL's surface for
  // the rest of this object's life.
  if (sharedFailed_) return false;
  int width = 0, height = 0;
  SDL_GetWindowSizeInPixels(window_, &width, &height);
  // A change of height alone often keeps the strip: heights from 256 to 1027 all need 256 rows.
  if (shared_ == nullptr || shared_->width() != width || shared_->rows() != StripRows(height)) {
    shared_.reset();
    shared_ = X11Picture::Create(window_, width, StripRows(height));
    // Not on X11, or not here: SDL's surface from now on.
    if (shared_ == nullptr) {
      sharedFailed_ = true;
      return false;
    }
  }
  Resized(width, height);
  return true;
}

// `area` is in picture coordinates, and the placement is added only when a band is put. An area
// taller than the strip goes out in pieces: 800 rows through a 256-row strip take three full bands
// and one of 32. The caller flushes once after all its areas.
void WindowDisplay::PutShared(const render::Rect& area, std::int64_t wall) {
  for (int top = area.top; top < area.bottom; top += shared_->rows()) {
    const render::Rect band{area.left, top, area.right,
                            std::min(area.bottom, top + shared_->rows())};
    int pitch = 0;
    std::uint32_t* pixels = shared_->Reserve(band.width(), band.height(), wall, pitch);
    scaler_.PaintArea(shown_->numbers(), shown_->colours(), band, pixels, pitch);
    shared_->Put(placement_.x + band.left, placement_.y + band.top);
  }
}

void WindowDisplay::RedrawShared(std::int64_t wall) {
  // In bands of whole window rows: the black borders, and the picture's rows in them.
  for (int top = 0; top < outHeight_; top += shared_->rows()) {
    const int rows = std::min(shared_->rows(), outHeight_ - top);
    int pitch = 0;
    std::uint32_t* pixels = shared_->Reserve(outWidth_, rows, wall, pitch);
    for (int y = 0; y < rows; ++y)
      std::fill_n(pixels + static_cast<std::ptrdiff_t>(y) * pitch, outWidth_, 0u);
    const render::Rect area{0, std::max(top - placement_.y, 0), placement_.width,
                            std::min(top + rows - placement_.y, placement_.height)};
    if (shown_ != nullptr && !area.empty())
      scaler_.PaintArea(shown_->numbers(), shown_->colours(), area,
                        pixels +
                            static_cast<std::ptrdiff_t>(placement_.y + area.top - top) * pitch +
                            placement_.x,
                        pitch);
    shared_->Put(0, top);
  }
  // A frame painted right after would reuse the rows of the last part.
  shared_->Sync(wall);
}

std::uint32_t* WindowDisplay::SurfaceTarget(int& pitch) {
  // Fetched anew each time, since SDL replaces the surface when the window changes size.
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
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
  // SDL gives the pitch in bytes; the scaler and the fills count in pixels.
  pitch = target->pitch / 4;
  return static_cast<std::uint32_t*>(target->pixels);
}

// Null `rects` means the whole window. A canvas is copied to the surface first, and the blit
// converts the pixel format.
void WindowDisplay::PublishSurface(const SDL_Rect* rects, int count) {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr) return;
  if (canvas_ != nullptr) {
    if (rects == nullptr) {
      SDL_BlitSurface(canvas_, nullptr, surface, nullptr);
    } else {
      for (int i = 0; i < count; ++i) {
        // A copy, because SDL writes the clipped rectangle back into the destination, and the
        // update below needs the caller's values.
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
  if (changed.empty()) return false;
  // A picture of another shape: placed again, borders and all.
  const PictureShape shape{picture.screen().width(), picture.screen().height(),
                           picture.squarePixels()};
  if (shape != shape_) {
    shape_ = shape;
    if (outWidth_ > 0) Place();
    Redraw(wall);
    return !UseShared();
  }
  const int knownWidth = outWidth_, knownHeight = outHeight_;
  const bool shared = UseShared();
  int pitch = 0;
  std::uint32_t* out = shared ? nullptr : SurfaceTarget(pitch);
  if (!shared && out == nullptr) return false;
  if (outWidth_ != knownWidth || outHeight_ != knownHeight) {
    Redraw(wall);  // a new size: borders and all
    return !shared;
  }
  if (shared) {
    for (const render::Rect& frameArea : changed)
      if (const render::Rect area = scaler_.PictureArea(frameArea); !area.empty())
        PutShared(area, wall);
    shared_->Flush(wall);
    return false;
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
  PublishSurface(rects.data(), static_cast<int>(rects.size()));
  return true;
}

void WindowDisplay::Redraw(std::int64_t wall) {
  if (UseShared()) {
    RedrawShared(wall);
    return;
  }
  int pitch = 0;
  std::uint32_t* out = SurfaceTarget(pitch);
  if (out == nullptr) return;
  for (int y = 0; y < outHeight_; ++y)
    std::fill_n(out + static_cast<std::ptrdiff_t>(y) * pitch, outWidth_, 0u);
  if (shown_ != nullptr)
    scaler_.Paint(shown_->numbers(), shown_->colours(), scaler_.Whole(),
                  out + static_cast<std::ptrdiff_t>(placement_.y) * pitch + placement_.x, pitch);
  PublishSurface(nullptr, 0);
}

void WindowDisplay::ToggleFullscreen(std::int64_t wall) {
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  SDL_ShowCursor(full ? SDL_ENABLE : SDL_DISABLE);
  Redraw(wall);
}

}  // namespace window

namespace window {

std::int64_t WindowDisplay::RefreshMicroseconds() const {
  SDL_DisplayMode mode{};
  // 0 stands for an unknown rate. Otherwise the division rounds down: 60 Hz gives 16666.
  if (SDL_GetWindowDisplayMode(window_, &mode) != 0 || mode.refresh_rate <= 0) return 0;
  return 1'000'000 / mode.refresh_rate;
}

}  // namespace window
