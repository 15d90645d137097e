// SPDX-License-Identifier: MIT
#include "host/window/x11_picture.h"

#ifdef KORVAN_HAVE_XSHM
#include <SDL2/SDL_syswm.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <bit>
#include <cstdint>
#endif

namespace window {

// Lends out rows of a memory strip that the program paints and the X server copies into the
// window. StripLedger picks the rows and says when the server must finish first; X11Picture owns
// the memory and turns that answer into an XSync. A frame is Reserve, paint and Put for each area,
// then one Flush or Sync. Rows go out from the top down, starting over at 0 when they run out:
// with 256 rows, heights 200 and 100 both get row 0, the second after a wait.
StripLedger::Room StripLedger::Reserve(int height, std::int64_t wall) {
  Room room;
  if (!painting_) {
    painting_ = true;
    // The first rows of a frame may still be being copied from the last one. Past
    // kSettleMicroseconds that copy is taken as done, which saves a round trip to the server.
    room.waitFirst = waiting_ && wall - handedAt_ < kSettleMicroseconds;
    waiting_ = false;
    used_ = 0;
  }
  // The height is not checked again after starting over, so a caller must keep it within rows_;
  // the display cuts its bands to rows() for this.
  if (used_ + height > rows_) {
    room.waitFirst = true;
    used_ = 0;
  }
  room.top = used_;
  used_ += height;
  return room;
}

bool StripLedger::HandOver(std::int64_t wall) {
  if (!painting_) return false;
  painting_ = false;
  handedAt_ = wall;
  waiting_ = true;
  return true;
}

#ifdef KORVAN_HAVE_XSHM

namespace {

Display* DisplayOf(void* display) { return static_cast<Display*>(display); }
XImage* ImageOf(void* image) { return static_cast<XImage*>(image); }
XShmSegmentInfo* SegmentOf(void* segment) { return static_cast<XShmSegmentInfo*>(segment); }

// An X error handler gets no pointer of the caller's, so the result has to pass through a variable
// at this level.
bool attachFailed = false;

int OnAttachError(Display*, XErrorEvent*) {
  attachFailed = true;
  return 0;
}

}  // namespace

std::unique_ptr<X11Picture> X11Picture::Create(SDL_Window* window, int width, int rows) {
  if (width <= 0 || rows <= 0) return nullptr;
  std::unique_ptr<X11Picture> picture(new X11Picture());
  // A failed Open may leave some parts made; the destructor checks each one and frees what is
  // there.
  if (!picture->Open(window, width, rows)) return nullptr;
  return picture;
}

bool X11Picture::Open(SDL_Window* window, int width, int rows) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
    return false;
  Display* display = info.info.x11.display;
  display_ = display;
  window_ = info.info.x11.window;
  if (XShmQueryExtension(display) != True) return false;
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(display, window_, &attributes) == 0) return false;
  const Visual* visual = attributes.visual;
  // The scaler writes 0x00RRGGBB words, which the server copies unconverted, so another pixel
  // layout is turned down.
  if (attributes.depth != 24 || visual->red_mask != 0xFF0000 || visual->green_mask != 0xFF00 ||
      visual->blue_mask != 0xFF)
    return false;

  // Xlib keeps this pointer in the image, so the segment lives on the heap and is deleted after
  // the image.
  auto* segment = new XShmSegmentInfo{};
  segment_ = segment;
  XImage* image = XShmCreateImage(display, attributes.visual, 24, ZPixmap, nullptr, segment,
                                  static_cast<unsigned>(width), static_cast<unsigned>(rows));
  if (image == nullptr) return false;
  image_ = image;
  const int hostOrder = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
  if (image->bits_per_pixel != 32 || image->byte_order != hostOrder) return false;
  // A strip 1920 pixels wide and 270 rows high takes 7680 * 270 = 2,073,600 bytes.
  segment->shmid = shmget(
      IPC_PRIVATE,
      static_cast<std::size_t>(image->bytes_per_line) * static_cast<std::size_t>(image->height),
      IPC_CREAT | 0600);
  if (segment->shmid < 0) return false;
  void* memory = shmat(segment->shmid, nullptr, 0);
  if (reinterpret_cast<std::intptr_t>(memory) == -1) {  // shmat's failure
    shmctl(segment->shmid, IPC_RMID, nullptr);
    return false;
  }
  segment->shmaddr = image->data = static_cast<char*>(memory);
  segment->readOnly = False;

  // A display on another machine refuses the memory, which shows as an error of the request.
  attachFailed = false;
  XErrorHandler previous = XSetErrorHandler(OnAttachError);
  const bool sent = XShmAttach(display, segment) == True;
  // XShmAttach just queues the request. The round trip brings a refusal in while OnAttachError is
  // still installed; later it would reach the previous handler.
  XSync(display, False);
  XSetErrorHandler(previous);
  // Once both sides hold it, the memory goes with the last of them.
  shmctl(segment->shmid, IPC_RMID, nullptr);
  if (!sent || attachFailed) return false;
  // Set once the server has accepted the memory, so the destructor does not detach a segment it
  // refused.
  attached_ = true;

  gc_ = XCreateGC(display, window_, 0, nullptr);
  width_ = width;
  rows_ = rows;
  ledger_ = StripLedger(rows);
  return true;
}

X11Picture::~X11Picture() {
  Display* display = DisplayOf(display_);
  XShmSegmentInfo* segment = SegmentOf(segment_);
  if (attached_) {
    XShmDetach(display, segment);
    // Waits for the detach and any copies queued before it, so the memory is not unmapped under
    // them.
    XSync(display, False);
  }
  if (gc_ != nullptr) XFreeGC(display, static_cast<GC>(gc_));
  if (segment != nullptr && segment->shmaddr != nullptr) shmdt(segment->shmaddr);
  if (XImage* image = ImageOf(image_)) {
    image->data = nullptr;  // the shared memory, gone with shmdt
    XDestroyImage(image);
  }
  delete segment;
}

std::uint32_t* X11Picture::Reserve(int w, int h, std::int64_t wall, int& pitch) {
  const StripLedger::Room room = ledger_.Reserve(h, wall);
  if (room.waitFirst) XSync(DisplayOf(display_), False);
  reservedTop_ = room.top;
  reservedWidth_ = w;
  reservedHeight_ = h;
  XImage* image = ImageOf(image_);
  // The step between rows in pixels, taken from the whole image and not from the reserved width w.
  pitch = image->bytes_per_line / 4;
  return reinterpret_cast<std::uint32_t*>(image->data) +
         static_cast<std::ptrdiff_t>(reservedTop_) * pitch;
}

void X11Picture::Put(int x, int y) {
  if (reservedWidth_ <= 0 || reservedHeight_ <= 0) return;
  XShmPutImage(DisplayOf(display_), window_, static_cast<GC>(gc_), ImageOf(image_), 0, reservedTop_,
               x, y, static_cast<unsigned>(reservedWidth_), static_cast<unsigned>(reservedHeight_),
               False);
  // A second Put without a new Reserve then does nothing.
  reservedWidth_ = reservedHeight_ = 0;
}

void X11Picture::Flush(std::int64_t wall) {
  if (ledger_.HandOver(wall)) XFlush(DisplayOf(display_));
}

void X11Picture::Sync(std::int64_t wall) {
  // The hand-over comes before the round trip and Taken after it, when the server has finished
  // copying.
  ledger_.HandOver(wall);
  XSync(DisplayOf(display_), False);
  ledger_.Taken();
}

#else  // without the X11 shared memory extension's headers

// A null result sends the display to SDL's window surface.
std::unique_ptr<X11Picture> X11Picture::Create(SDL_Window*, int, int) { return nullptr; }
X11Picture::~X11Picture() = default;
std::uint32_t* X11Picture::Reserve(int, int, std::int64_t, int&) { return nullptr; }
void X11Picture::Put(int, int) {}
void X11Picture::Flush(std::int64_t) {}
void X11Picture::Sync(std::int64_t) {}

#endif

}  // namespace window
