#include "host/window/window_display.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "host/render/frame_renderer.h"

namespace window {

namespace {

constexpr int kFrameBytesPerRow = render::kFrameWidth * 4;

[[noreturn]] void Fail(const char* what) {
  throw std::runtime_error(std::string(what) + ": " + SDL_GetError());
}

// Pixels per window coordinate: above 1 on high-density displays.
double PixelRatio(SDL_Window* window, SDL_Renderer* renderer) {
  int w = 0, h = 0, pw = 0, ph = 0;
  SDL_GetWindowSize(window, &w, &h);
  if (SDL_GetRendererOutputSize(renderer, &pw, &ph) != 0 || w <= 0) return 1.0;
  return static_cast<double>(pw) / w;
}

}  // namespace

WindowDisplay::WindowDisplay(const host::HostOptions& options)
    : scaling_(options.scaling), last_(render::kFrameWidth * render::kFrameHeight, 0) {
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "1");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");

  // The room on the screen, less an allowance for the title bar and frame.
  SDL_Rect usable{0, 0, 1024, 768};
  SDL_GetDisplayUsableBounds(0, &usable);
  const Size room{usable.w - 16, usable.h - 48};
  Size start = StartingSize(scaling_, options.scale, room);

  Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(kWindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             start.width, start.height, flags);
  if (window_ == nullptr) Fail("cannot open a window");
  renderer_ = SDL_CreateRenderer(
      window_, -1,
      SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
  if (renderer_ == nullptr)
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
  if (renderer_ == nullptr) Fail("cannot draw in the window");

  // Sizes are in pixels: where a window coordinate covers several, shrink the window so the
  // picture gets the size asked for in real pixels.
  const double ratio = PixelRatio(window_, renderer_);
  if (ratio > 1.0 && !options.fullscreen) {
    const Size pixels =
        StartingSize(scaling_, options.scale,
                     {static_cast<int>(room.width * ratio), static_cast<int>(room.height * ratio)});
    SDL_SetWindowSize(window_, static_cast<int>(pixels.width / ratio),
                      static_cast<int>(pixels.height / ratio));
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  }
  SDL_SetWindowMinimumSize(window_, render::kFrameWidth / 4, render::kFrameHeight / 4);
  if (options.fullscreen) SDL_ShowCursor(SDL_DISABLE);
  CreateFrameTexture();
  SDL_ShowWindow(window_);
  Draw();
}

WindowDisplay::~WindowDisplay() {
  if (prescaled_ != nullptr) SDL_DestroyTexture(prescaled_);
  if (frame_ != nullptr) SDL_DestroyTexture(frame_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
}

void WindowDisplay::CreateFrameTexture() {
  frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                             render::kFrameWidth, render::kFrameHeight);
  if (frame_ == nullptr) Fail("cannot make the frame texture");
  SDL_SetTextureScaleMode(frame_, SDL_ScaleModeNearest);
  SDL_UpdateTexture(frame_, nullptr, last_.data(), kFrameBytesPerRow);
}

void WindowDisplay::RebuildTextures() {
  if (prescaled_ != nullptr) SDL_DestroyTexture(prescaled_);
  if (frame_ != nullptr) SDL_DestroyTexture(frame_);
  prescaled_ = nullptr;
  prescaledX_ = prescaledY_ = 0;
  prescaledCurrent_ = false;
  CreateFrameTexture();
  Draw();
}

void WindowDisplay::Show(const std::uint32_t* pixels) {
  std::copy_n(pixels, last_.size(), last_.begin());
  SDL_UpdateTexture(frame_, nullptr, pixels, kFrameBytesPerRow);
  prescaledCurrent_ = false;
  Draw();
}

void WindowDisplay::Redraw() {
  Draw();
}

void WindowDisplay::Draw() {
  int outW = 0, outH = 0;
  SDL_GetRendererOutputSize(renderer_, &outW, &outH);
  const Placement p = PlacePicture(scaling_, {outW, outH});
  SDL_Texture* source = frame_;
  if (p.smooth) {
    if (prescaled_ == nullptr || prescaledX_ != p.prescaleX || prescaledY_ != p.prescaleY) {
      if (prescaled_ != nullptr) SDL_DestroyTexture(prescaled_);
      prescaled_ =
          SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET,
                            render::kFrameWidth * p.prescaleX, render::kFrameHeight * p.prescaleY);
      prescaledX_ = p.prescaleX;
      prescaledY_ = p.prescaleY;
      prescaledCurrent_ = false;
      if (prescaled_ != nullptr) SDL_SetTextureScaleMode(prescaled_, SDL_ScaleModeLinear);
    }
    if (prescaled_ != nullptr) {
      if (!prescaledCurrent_) {
        SDL_SetRenderTarget(renderer_, prescaled_);
        SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
        SDL_SetRenderTarget(renderer_, nullptr);
        prescaledCurrent_ = true;
      }
      source = prescaled_;
    }
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  const SDL_Rect target{p.x, p.y, p.width, p.height};
  SDL_RenderCopy(renderer_, source, nullptr, &target);
  SDL_RenderPresent(renderer_);
}

void WindowDisplay::ToggleFullscreen() {
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  SDL_ShowCursor(full ? SDL_ENABLE : SDL_DISABLE);
  Draw();
}

}  // namespace window
