// SPDX-License-Identifier: MIT
#include "graphics_model.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <sstream>

namespace terminal {

namespace {

// Interprets terminal output and keeps the picture it would draw, so that tests can read it pixel
// by pixel. Apply splits the bytes into escape sequences and hands each to Csi, Sixel or Kitty,
// then Paint rebuilds the canvas. Csi sets the cursor cell at which the next image lands, so
// positioning has to come before the image. Sixel images write straight into sixels_, while kitty
// commands change images_ and placements_, which Paint lays over them. The first sequence that is
// refused ends the run through Fail, and the effects of earlier ones remain.
int ToInt(std::string_view text, int fallback = -1) {
  int n = fallback;
  if (!text.empty()) std::from_chars(text.data(), text.data() + text.size(), n);
  return n;
}

// Empty or unreadable fields become -1, so "1;;3" gives 1, -1, 3. The loop runs while pos <= size
// so that a trailing semicolon still yields its empty last field; empty input gives a single -1,
// and the result is never empty.
std::vector<int> Numbers(std::string_view params) {
  std::vector<int> numbers;
  std::size_t pos = 0;
  while (pos <= params.size()) {
    std::size_t end = params.find(';', pos);
    if (end == std::string_view::npos) end = params.size();
    numbers.push_back(ToInt(params.substr(pos, end - pos)));
    pos = end + 1;
  }
  return numbers;
}

// Collects 6 bits per character and appends a byte whenever 8 are waiting: "TW" is 19 and 22,
// together 1238, and 1238 >> 4 is 77, the letter M, with 4 bits left over. Leftover bits at the
// end or at '=' are dropped. On a foreign character it returns false with the bytes decoded so far
// already in out.
bool FromBase64(std::string_view text, std::string& out) {
  std::uint32_t bits = 0;
  int count = 0;
  for (char c : text) {
    int v;
    if (c >= 'A' && c <= 'Z') {
      v = c - 'A';
    } else if (c >= 'a' && c <= 'z') {
      v = c - 'a' + 26;
    } else if (c >= '0' && c <= '9') {
      v = c - '0' + 52;
    } else if (c == '+') {
      v = 62;
    } else if (c == '/') {
      v = 63;
    } else if (c == '=') {
      break;
    } else {
      return false;
    }
    bits = bits << 6 | static_cast<std::uint32_t>(v);
    count += 6;
    if (count >= 8) {
      count -= 8;
      out += static_cast<char>((bits >> count) & 255);
    }
  }
  return true;
}

}  // namespace

// canvas_ is copied from sixels_, which works because the class declares sixels_ first and members
// are initialized in declaration order.
GraphicsModel::GraphicsModel(int columns, int rows, int cellWidth, int cellHeight)
    : columns_(columns),
      rows_(rows),
      cellWidth_(cellWidth),
      cellHeight_(cellHeight),
      sixels_(static_cast<std::size_t>(columns * cellWidth) *
                  static_cast<std::size_t>(rows * cellHeight),
              kNothing),
      canvas_(sixels_) {}

// Pixels are stored row by row across the full screen width. There is no range check, so x and y
// must lie on the screen.
std::uint32_t GraphicsModel::Pixel(int x, int y) const {
  return canvas_[static_cast<std::size_t>(y * columns_ * cellWidth_ + x)];
}

// Paints even after a failure, so the canvas shows whatever was applied before the refused
// sequence.
bool GraphicsModel::Apply(std::string_view bytes) {
  const bool understood = ApplySequences(bytes);
  Paint();
  return understood;
}

// Starting from sixels_ each time makes deleted or replaced placements disappear without any
// undoing. Each placement must name an image still held, as at() throws otherwise; KittyCommand
// keeps this true by dropping placements whenever it drops or replaces their image.
void GraphicsModel::Paint() {
  canvas_ = sixels_;
  const int width = columns_ * cellWidth_, height = rows_ * cellHeight_;
  for (const Placement& p : placements_) {
    const Image& image = images_.at(p.image);
    // The bounds clip an image that hangs over an edge, unlike a sixel image, which is refused
    // there.
    for (int y = std::max(p.y, 0); y < std::min(p.y + image.height, height); ++y)
      for (int x = std::max(p.x, 0); x < std::min(p.x + image.width, width); ++x)
        canvas_[static_cast<std::size_t>(y * width + x)] =
            image.pixels[static_cast<std::size_t>((y - p.y) * image.width + (x - p.x))];
  }
}

bool GraphicsModel::ApplySequences(std::string_view bytes) {
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    if (bytes[pos] != '\x1b' || pos + 1 >= bytes.size())
      return Fail("unexpected byte " + std::to_string(static_cast<unsigned char>(bytes[pos])));
    const char kind = bytes[pos + 1];
    if (kind == '[') {
      // Bytes from 0x20 to 0x3F are parameters and intermediates; the first byte outside that
      // range is the final one and names the command.
      std::size_t end = pos + 2;
      while (end < bytes.size() && bytes[end] >= 0x20 && bytes[end] <= 0x3F) ++end;
      if (end >= bytes.size()) return Fail("cut-off CSI");
      if (!Csi(bytes.substr(pos + 2, end - pos - 2), bytes[end])) return false;
      pos = end + 1;
    } else if (kind == 'P' || kind == '_') {
      const std::size_t end = bytes.find("\x1b\\", pos + 2);
      if (end == std::string_view::npos) return Fail("unterminated string");
      const std::string_view body = bytes.substr(pos + 2, end - pos - 2);
      if (!(kind == 'P' ? Sixel(body) : Kitty(body))) return false;
      pos = end + 2;
    } else {
      return Fail(std::string("unexpected ESC ") + kind);
    }
  }
  return true;
}

bool GraphicsModel::Csi(std::string_view params, char final) {
  if (params == "?2026" && (final == 'h' || final == 'l')) {
    // Fails for a begin while an update is open and for an end while none is, so updates can
    // neither nest nor close twice.
    if (synchronized_ == (final == 'h')) return Fail("unbalanced synchronized update");
    synchronized_ = final == 'h';
    return true;
  }
  if (final != 'H') return Fail("unexpected CSI " + std::string(params) + final);
  const std::vector<int> n = Numbers(params);
  // Positions on the wire count from 1, and a missing or zero number means 1. Thus "5;10" becomes
  // row 4 and column 9, and an empty list becomes the top left cell.
  row_ = (n.size() > 0 && n[0] > 0 ? n[0] : 1) - 1;
  column_ = (n.size() > 1 && n[1] > 0 ? n[1] : 1) - 1;
  if (row_ >= rows_ || column_ >= columns_) return Fail("cursor off screen");
  return true;
}

bool GraphicsModel::Sixel(std::string_view body) {
  const std::size_t q = body.find('q');
  if (q == std::string_view::npos) return Fail("DCS that is not sixel");
  const std::vector<int> p = Numbers(body.substr(0, q));
  // The second parameter must be 1, so that zero bits leave the pixels beneath them alone. The
  // drawing loop relies on this when it skips them.
  if (p.size() < 2 || p[1] != 1) return Fail("sixel without transparent zero bits");
  ++commands_;
  // Registers start anew for each image, so an image must define the colours it uses; one selected
  // without a definition paints black, not kNothing.
  std::array<std::uint32_t, 256> registers{};
  const int left = column_ * cellWidth_, top = row_ * cellHeight_;
  const int canvasWidth = columns_ * cellWidth_, canvasHeight = rows_ * cellHeight_;
  int x = 0, band = 0, colour = -1, lowest = -1;
  std::size_t i = q + 1;
  // Reads digits from i onwards and leaves i at the first other byte. With no digits it returns 0
  // and does not move.
  const auto number = [&] {
    const std::size_t start = i;
    while (i < body.size() && std::isdigit(static_cast<unsigned char>(body[i])) != 0) ++i;
    return ToInt(body.substr(start, i - start), 0);
  };
  while (i < body.size()) {
    const char c = body[i];
    if (c == '"') {  // raster attributes: only square pixels
      ++i;
      std::vector<int> ra;
      for (;;) {
        ra.push_back(number());
        if (i < body.size() && body[i] == ';') {
          ++i;
          continue;
        }
        break;
      }
      if (ra.size() < 2 || ra[0] != 1 || ra[1] != 1) return Fail("raster attributes not 1:1");
    } else if (c == '#') {
      ++i;
      const int n = number();
      if (n > 255) return Fail("colour register past 255");
      // As in xterm, a definition does not select the register.
      if (i >= body.size() || body[i] != ';') colour = n;
      if (i < body.size() && body[i] == ';') {
        ++i;
        std::array<int, 4> v{};
        for (int k = 0; k < 4; ++k) {
          v[static_cast<std::size_t>(k)] = number();
          // The increment inside the condition steps over the semicolon, and only between values,
          // so i ends just after the last number.
          if (k < 3 && (i >= body.size() || body[i++] != ';')) return Fail("short colour");
        }
        if (v[0] != 2 || v[1] > 100 || v[2] > 100 || v[3] > 100) return Fail("colour not RGB %");
        // Percentages become 8-bit levels: "#5;2;100;50;0" sets register 5 to 0xFF8000, since 50
        // gives (50 * 255 + 50) / 100 = 128.
        registers[static_cast<std::size_t>(n)] = std::uint32_t{PercentLevel(v[1])} << 16 |
                                                 std::uint32_t{PercentLevel(v[2])} << 8 |
                                                 PercentLevel(v[3]);
      }
    } else if (c == '$') {
      // Returns to the left edge within the same band, so another colour can be drawn over the
      // same six rows; '-' also moves down one band.
      x = 0;
      ++i;
    } else if (c == '-') {
      x = 0;
      ++band;
      ++i;
    } else if (c == '!' || (c >= '?' && c <= '~')) {
      int count = 1;
      // A repeat such as "!5~" draws the character after the number five times; a plain character
      // takes the same path with a count of 1.
      if (c == '!') {
        ++i;
        count = number();
        if (i >= body.size()) return Fail("cut-off repeat");
      }
      // The offset from '?' holds six vertical pixels, lowest bit on top: 'C' is 4, so only the
      // third row of the band is set.
      const int bits = body[i++] - '?';
      if (bits < 0 || bits > 63) return Fail("bad sixel character");
      if (colour < 0) return Fail("sixels before a colour is selected");
      for (int k = 0; k < count; ++k, ++x)
        for (int b = 0; b < 6; ++b) {
          if ((bits & (1 << b)) == 0) continue;
          const int px = left + x, py = top + band * 6 + b;
          if (px >= canvasWidth || py >= canvasHeight) return Fail("sixel off screen");
          sixels_[static_cast<std::size_t>(py * canvasWidth + px)] =
              registers[static_cast<std::size_t>(colour)];
          // Used below only to tell whether anything was drawn. The check itself measures to the
          // end of the last band, painted or not: with 40 rows of 13 pixels and an image from the
          // top, band 83 ends at pixel 503 in row 38 and passes, while band 84 ends at 509 in row
          // 39 and fails.
          lowest = std::max(lowest, py);
        }
    } else {
      return Fail(std::string("unexpected sixel byte ") + c);
    }
  }
  // A terminal moves the cursor below the image: from the last row it would scroll.
  if (lowest >= 0 && (top + (band + 1) * 6 - 1) / cellHeight_ >= rows_ - 1)
    return Fail("sixel image reaches the last row");
  return true;
}

bool GraphicsModel::Kitty(std::string_view body) {
  if (body.empty() || body[0] != 'G') return Fail("APC that is not kitty graphics");
  const std::size_t semicolon = body.find(';');
  std::map<std::string, std::string> keys;
  // Without a semicolon the length is npos - 1, which substr cuts to the rest of the body, so a
  // command with no payload still has its keys read.
  std::stringstream list(std::string(body.substr(1, semicolon - 1)));
  for (std::string pair; std::getline(list, pair, ',');) {
    const std::size_t equals = pair.find('=');
    if (equals == std::string::npos) return Fail("kitty key without a value: " + pair);
    keys[pair.substr(0, equals)] = pair.substr(equals + 1);
  }
  const std::string payload =
      semicolon == std::string_view::npos ? "" : std::string(body.substr(semicolon + 1));
  // A chunk after the first carries only m (and maybe q).
  if (!pendingKeys_.empty()) {
    for (const auto& [key, value] : keys)
      if (key != "m" && key != "q") return Fail("key " + key + " in a later chunk");
    pendingData_ += payload;
    // A later chunk without m counts as the last one, because the lookup then yields an empty
    // string.
    if (keys["m"] == "1") return true;
    std::map<std::string, std::string> first;
    std::stringstream firstList(pendingKeys_);
    for (std::string pair; std::getline(firstList, pair, ',');)
      first[pair.substr(0, pair.find('='))] = pair.substr(pair.find('=') + 1);
    // Non-empty pendingKeys_ is the mark of an open transmission, so it is cleared before the
    // command runs; even a refused command ends the transmission. The data can stay, as the next
    // first chunk overwrites it.
    pendingKeys_.clear();
    return KittyCommand(first, pendingData_);
  }
  if (keys.count("m") != 0 && keys["m"] == "1") {
    // Only the key text is kept, and it is parsed again when the last chunk arrives. Its m=1 is
    // still in there, but KittyCommand does not look at m.
    pendingKeys_ = std::string(body.substr(1, semicolon - 1));
    pendingData_ = payload;
    return true;
  }
  return KittyCommand(keys, payload);
}

bool GraphicsModel::KittyCommand(const std::map<std::string, std::string>& keys,
                                 const std::string& data) {
  const auto get = [&](const char* key, const char* fallback) {
    const auto found = keys.find(key);
    return found != keys.end() ? found->second : std::string(fallback);
  };
  // An absent action means "t", transmitting without placing, which is refused below; a sender
  // must state a=T.
  const std::string action = get("a", "t");
  const auto id = static_cast<std::uint32_t>(std::stoul(get("i", "0")));
  if (action == "q") {
    answers_ += "\x1b_Gi=" + std::to_string(id) + ";OK\x1b\\";
    return true;
  }
  if (action == "d") {
    const std::string what = get("d", "a");
    if (what == "A" || what == "a") {
      // Both forms remove every placement, but only the capital one also frees the images.
      // Placements go in either case, so none can outlive its image.
      placements_.clear();
      if (what == "A") images_.clear();
      return true;
    }
    return Fail("delete " + what + " not modelled");
  }
  if (action != "T") return Fail("action " + action + " not modelled");
  if (get("q", "0") != "2") return Fail("a transmission that asks for an answer");
  if (get("C", "0") != "1") return Fail("a placement that moves the cursor");
  if (get("f", "32") != "24") return Fail("format " + get("f", "32") + " not modelled");
  ++commands_;
  Image image;
  image.width = std::stoi(get("s", "0"));
  image.height = std::stoi(get("v", "0"));
  std::string bytes;
  if (!FromBase64(data, bytes)) return Fail("bad base64");
  // Three bytes per pixel: a 2 x 2 image needs exactly 12 bytes once decoded.
  const std::size_t size = static_cast<std::size_t>(image.width) * image.height * 3;
  std::string raw = bytes;
  if (get("o", "") == "z") {
    raw.assign(size, '\0');
    uLongf rawSize = static_cast<uLongf>(size);
    // The output buffer has exactly the size the keys promise. Longer data makes uncompress fail
    // and shorter data leaves rawSize smaller, so both are refused.
    if (uncompress(reinterpret_cast<Bytef*>(raw.data()), &rawSize,
                   reinterpret_cast<const Bytef*>(bytes.data()),
                   static_cast<uLong>(bytes.size())) != Z_OK ||
        rawSize != size)
      return Fail("bad zlib data");
  }
  if (raw.size() != size || size == 0) return Fail("pixel data of the wrong size");
  // Packs each pixel as 0x00RRGGBB. The casts to an unsigned byte keep values above 127 from being
  // sign-extended into the other channels.
  for (std::size_t i = 0; i < size; i += 3)
    image.pixels.push_back(std::uint32_t{static_cast<std::uint8_t>(raw[i])} << 16 |
                           std::uint32_t{static_cast<std::uint8_t>(raw[i + 1])} << 8 |
                           static_cast<std::uint8_t>(raw[i + 2]));
  // A new image of an id replaces the old one and its placements.
  std::erase_if(placements_, [&](const Placement& p) { return p.image == id; });
  images_[id] = std::move(image);
  // The image lands at the cursor cell's corner plus the pixel offsets X and Y: column 5 with
  // cells 6 wide and X=2 gives x = 32. Appending it last puts it on top when painted.
  placements_.push_back({id, static_cast<std::uint32_t>(std::stoul(get("p", "0"))),
                         column_ * cellWidth_ + std::stoi(get("X", "0")),
                         row_ * cellHeight_ + std::stoi(get("Y", "0"))});
  return true;
}

}  // namespace terminal
