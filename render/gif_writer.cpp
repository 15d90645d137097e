// SPDX-License-Identifier: MIT
#include "render/gif_writer.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>

namespace render {

namespace {

// Encodes frames as an endlessly repeating GIF, with giflib's output passing through WriteToFile
// into an output file that Close commits. Open must succeed before AddFrame is called. Each frame
// stores just the rectangle that differs from the frame before, with a colour table of its own, so
// previous_ ties the frames together. Once Failed has set failed_, further frames are refused and
// Close does not commit.
struct Rectangle {
  int left = 0, top = 0, width = 0, height = 0;
};

// The smallest rectangle holding every pixel that differs (one pixel when none does).
Rectangle Changed(const std::uint32_t* pixels, const std::vector<std::uint32_t>& previous,
                  int width, int height) {
  // The first frame has nothing to be compared with, so it is stored whole.
  if (previous.empty()) return {0, 0, width, height};
  // The bounds start inside out, so the first difference sets all four, and `right` still at -1
  // means there was none. Differences at x = 3 and x = 7 give left 3 and width 5.
  int left = width, right = -1, top = height, bottom = -1;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                            static_cast<std::size_t>(x);
      if (pixels[i] == previous[i]) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  if (right < 0) return {0, 0, 1, 1};
  return {left, top, right - left + 1, bottom - top + 1};
}

bool WriteLoopForever(GifFileType* gif) {
  static const char kApplication[] = "NETSCAPE2.0";
  const GifByteType loop[] = {1, 0, 0};  // sub-block 1: repeat count 0, for ever
  // The block is 11 bytes long: the name without its terminating null.
  return EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
         EGifPutExtensionBlock(gif, 11, kApplication) == GIF_OK &&
         EGifPutExtensionBlock(gif, 3, loop) == GIF_OK && EGifPutExtensionTrailer(gif) == GIF_OK;
}

int WriteToFile(GifFileType* gif, const GifByteType* data, int length) {
  // UserData is the file pointer handed to EGifOpen. Returning fewer bytes than asked tells giflib
  // that the write failed.
  auto* file = static_cast<files::OutputFile*>(gif->UserData);
  return file->Write(data, static_cast<std::size_t>(length)) ? length : 0;
}

}  // namespace

GifWriter::~GifWriter() {
  // A file never closed is abandoned: its temporary goes with file_.
  if (gif_ != nullptr) {
    int error = 0;
    // Closing can still write through file_, so it must happen here, before the members are
    // destroyed.
    EGifCloseFile(gif_, &error);
    gif_ = nullptr;
  }
}

bool GifWriter::Open(const std::string& path, int width, int height) {
  // A file still open is finished and, if nothing failed, committed before the new one starts.
  if (gif_ != nullptr) Close();
  error_.clear();
  file_ = std::make_unique<files::OutputFile>();
  if (!file_->Open(path)) {
    error_ = file_->error();
    file_.reset();
    return false;
  }
  int error = 0;
  gif_ = EGifOpen(file_.get(), WriteToFile, &error);
  if (gif_ == nullptr) {
    error_ = "the GIF encoder failed";
    file_.reset();
    return false;
  }
  width_ = width;
  height_ = height;
  failed_ = false;
  previous_.clear();
  // The loop and frame delay extensions need the GIF89a version.
  EGifSetGifVersion(gif_, true);
  // No global colour table is given, as each frame brings its own. After a failure here gif_ stays
  // open until Close or the destructor.
  if (EGifPutScreenDesc(gif_, width, height, 8, 0, nullptr) != GIF_OK || !WriteLoopForever(gif_))
    Failed();
  return !failed_;
}

bool GifWriter::AddFrame(const std::uint32_t* pixels, int delayCentiseconds) {
  if (gif_ == nullptr || failed_) return false;
  const Rectangle r = Changed(pixels, previous_, width_, height_);

  // The rectangle's colours, sorted, and each pixel as its index among them.
  std::vector<std::uint32_t> colours;
  for (int y = r.top; y < r.top + r.height; ++y) {
    const std::uint32_t* row =
        pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
    for (int x = r.left; x < r.left + r.width; ++x)
      if (std::find(colours.begin(), colours.end(), row[x]) == colours.end()) {
        // This stops before anything of the frame is written and leaves failed_ and previous_
        // alone, so the file can still take other frames.
        if (colours.size() == 256) {
          error_ = "a frame holds more than 256 colours";
          return false;
        }
        colours.push_back(row[x]);
      }
  }
  std::sort(colours.begin(), colours.end());
  // GIF colour tables have a power of two entries: 5 colours need a table of 8, with the spare
  // entries black.
  int tableSize = 2;
  while (tableSize < static_cast<int>(colours.size())) tableSize *= 2;
  std::vector<GifColorType> table(static_cast<std::size_t>(tableSize), GifColorType{0, 0, 0});
  for (std::size_t i = 0; i < colours.size(); ++i)
    table[i] = {static_cast<GifByteType>(colours[i] >> 16),
                static_cast<GifByteType>(colours[i] >> 8), static_cast<GifByteType>(colours[i])};
  ColorMapObject* map = GifMakeMapObject(tableSize, table.data());
  if (map == nullptr) return false;

  GraphicsControlBlock control{};
  // Leaves the earlier picture in place, which storing only the changed rectangle depends on.
  control.DisposalMode = DISPOSE_DO_NOT;
  // The delay is a 16-bit field in the file.
  control.DelayTime = std::clamp(delayCentiseconds, 0, 65535);
  control.TransparentColor = NO_TRANSPARENT_COLOR;
  GifByteType extension[4];
  const std::size_t length = EGifGCBToExtension(&control, extension);
  bool ok = EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) ==
                GIF_OK &&
            EGifPutImageDesc(gif_, r.left, r.top, r.width, r.height, false, map) == GIF_OK;
  // giflib has made its own copy of the map by now, so it is freed on success and failure alike.
  GifFreeMapObject(map);
  std::vector<GifPixelType> line(static_cast<std::size_t>(r.width));
  for (int y = r.top; ok && y < r.top + r.height; ++y) {
    const std::uint32_t* row =
        pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
    // The list is sorted and holds every colour of the rectangle, so the binary search lands on an
    // exact match.
    for (int x = 0; x < r.width; ++x)
      line[static_cast<std::size_t>(x)] = static_cast<GifPixelType>(
          std::lower_bound(colours.begin(), colours.end(), row[r.left + x]) - colours.begin());
    ok = EGifPutLine(gif_, line.data(), r.width) == GIF_OK;
  }
  if (!ok) Failed();
  // Keeps the whole frame, not just the rectangle, because the next comparison covers every pixel.
  previous_.assign(pixels,
                   pixels + static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
  return ok;
}

void GifWriter::Failed() {
  failed_ = true;
  // The first message is kept, and a file error is preferred as it says more than the encoder's
  // general one.
  if (error_.empty()) error_ = file_->failed() ? file_->error() : "the GIF encoder failed";
}

bool GifWriter::Close() {
  if (gif_ == nullptr) return false;
  int error = 0;
  if (EGifCloseFile(gif_, &error) != GIF_OK && !failed_) Failed();
  gif_ = nullptr;
  // Commits only after the encoder has closed and written its last bytes. Without a commit, the
  // reset below abandons the temporary file.
  if (!failed_ && !file_->Commit()) Failed();
  file_.reset();
  return !failed_;
}

}  // namespace render
