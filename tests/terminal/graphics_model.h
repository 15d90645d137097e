// SPDX-License-Identifier: MIT
// A small model of a terminal with sixel or kitty graphics, for what the graphics outputs
// may send, rejecting anything else: cursor positioning (CUP), synchronized updates, sixel
// images (DCS q with raster attributes, colour registers in RGB percent, defined apart from
// their selection as xterm needs, repeats, transparent zero bits) drawn at the cursor's
// cell, and kitty graphics commands (transmit and place, a=T, of 24-bit pixels,
// zlib-compressed or not, in chunks; deletion a=d; the query a=q, answered) with images and
// placements by id, replaced by a new one of the same ids. The screen is a canvas of
// pixels, newest drawing on top; cell size as given.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace terminal {

class GraphicsModel {
 public:
  GraphicsModel(int columns, int rows, int cellWidth, int cellHeight);

  // Applies output; returns false and sets error() on anything not understood or a sixel
  // image whose end reaches the last row (it would scroll the screen).
  bool Apply(std::string_view bytes);
  const std::string& error() const { return error_; }

  // The canvas's pixel (0x00RRGGBB; kNothing where nothing was drawn).
  static constexpr std::uint32_t kNothing = 0xFF000000;
  std::uint32_t Pixel(int x, int y) const;

  int images() const { return static_cast<int>(images_.size()); }  // kitty images held
  int commands() const { return commands_; }  // sixel images and kitty transmissions so far
  const std::string& answers() const { return answers_; }
  bool inSynchronizedUpdate() const { return synchronized_; }

  // The 8-bit level a sixel colour of `percent` shows.
  static std::uint8_t PercentLevel(int percent) {
    return static_cast<std::uint8_t>((percent * 255 + 50) / 100);
  }

 private:
  struct Image {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
  };
  struct Placement {
    std::uint32_t image = 0, id = 0;
    int x = 0, y = 0;
  };
  int columns_, rows_, cellWidth_, cellHeight_;
  int row_ = 0, column_ = 0;
  bool synchronized_ = false;
  std::vector<std::uint32_t> sixels_;  // what sixel images drew
  std::vector<std::uint32_t> canvas_;  // sixels_ with the placements over them, oldest first
  std::map<std::uint32_t, Image> images_;
  std::vector<Placement> placements_;      // oldest first
  std::string pendingData_, pendingKeys_;  // a chunked kitty transmission
  int commands_ = 0;
  std::string answers_, error_;

  bool ApplySequences(std::string_view bytes);
  void Paint();  // canvas_ anew from sixels_ and the placements
  bool Csi(std::string_view params, char final);
  bool Sixel(std::string_view body);
  bool Kitty(std::string_view body);
  bool KittyCommand(const std::map<std::string, std::string>& keys, const std::string& data);
  bool Fail(std::string why) {
    error_ = std::move(why);
    return false;
  }
};

}  // namespace terminal
