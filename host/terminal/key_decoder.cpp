// SPDX-License-Identifier: MIT
#include "host/terminal/key_decoder.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "host/keys/bios_keys.h"
#include "platform/cp437.h"

namespace terminal {

namespace {

constexpr unsigned char kEsc = 0x1B;
constexpr std::size_t kMaxSequence = 256;  // longer CSI sequences are junk and dropped
constexpr std::size_t kMaxString = 1024;   // longer answer strings are junk and dropped
constexpr std::size_t kMaxParams = 16;

constexpr pc::KeyStroke kEnter{pc::kCharEnter, pc::kScanEnter, false};
constexpr pc::KeyStroke kEscKey{pc::kCharEsc, pc::kScanEsc, false};
constexpr pc::KeyStroke kTab{pc::kCharTab, pc::kScanTab, false};
constexpr pc::KeyStroke kShiftTab{0, pc::kScanTab, false};
constexpr pc::KeyStroke kBackspace{pc::kCharBackspace, pc::kScanBackspace, false};

pc::KeyStroke Extended(std::uint8_t scan) { return {0, scan, false}; }

InputEvent KeyEvent(const pc::KeyStroke& key) { return {InputEvent::Kind::Key, key, 0}; }

bool IsLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// A character typed on its own: printable ASCII, or a code point of code page 437.
std::optional<pc::KeyStroke> TypedCharacter(char32_t c) {
  if (c >= 32 && c <= 126) return keys::CharacterKey(static_cast<char>(c));
  if (c < 128) return std::nullopt;
  if (const auto code = UnicodeToCp437(c)) return pc::KeyStroke{*code, 0, false};
  return std::nullopt;
}

// A C0 control code or DEL, as the key that sends it.
std::optional<pc::KeyStroke> ControlKey(unsigned char c) {
  switch (c) {
    case 13:
    case 10:
      return kEnter;
    case 9:
      return kTab;
    case 8:
    case 127:
      return kBackspace;
    case 0x1C:
      return keys::CtrlBreak();  // Ctrl+\: a terminal has no Break key of its own
    default:
      break;
  }
  if (c >= 1 && c <= 26) return keys::CtrlLetter(static_cast<char>('a' + c - 1));
  return std::nullopt;
}

std::optional<pc::KeyStroke> PlainByte(unsigned char c) {
  if (c < 32 || c == 127) return ControlKey(c);
  return TypedCharacter(c);
}

// The keys of the CSI n ~ form (VT220, rxvt, tmux, the Linux console).
std::optional<pc::KeyStroke> TildeKey(int n) {
  switch (n) {
    case 1:
    case 7:
      return Extended(pc::kScanHome);
    case 2:
      return Extended(pc::kScanIns);
    case 3:
      return Extended(pc::kScanDel);
    case 4:
    case 8:
      return Extended(pc::kScanEnd);
    case 5:
      return Extended(pc::kScanPgUp);
    case 6:
      return Extended(pc::kScanPgDn);
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      return keys::FunctionKey(n - 10);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      return keys::FunctionKey(n - 11);
    case 23:
      return Extended(pc::kScanF11);
    case 24:
      return Extended(pc::kScanF12);
    default:
      return std::nullopt;
  }
}

// The keys named by a final letter (CSI and SS3 forms alike).
std::optional<pc::KeyStroke> LetterKey(unsigned char final) {
  switch (final) {
    case 'A':
      return Extended(pc::kScanUp);
    case 'B':
      return Extended(pc::kScanDown);
    case 'C':
      return Extended(pc::kScanRight);
    case 'D':
      return Extended(pc::kScanLeft);
    case 'H':
      return Extended(pc::kScanHome);
    case 'F':
      return Extended(pc::kScanEnd);
    case 'P':
      return keys::FunctionKey(1);
    case 'Q':
      return keys::FunctionKey(2);
    case 'R':
      return keys::FunctionKey(3);
    case 'S':
      return keys::FunctionKey(4);
    case 'Z':
      return kShiftTab;
    default:
      return std::nullopt;
  }
}

// The kitty protocol's CSI code ; modifiers u. Modifier bits (after subtracting 1): 1 Shift,
// 2 Alt, 4 Ctrl.
std::optional<pc::KeyStroke> KittyKey(int code, int modifiers, int eventType) {
  if (eventType == 3) return std::nullopt;  // a release
  const int mods = modifiers > 0 ? modifiers - 1 : 0;
  const bool alt = (mods & 2) != 0, ctrl = (mods & 4) != 0;
  switch (code) {
    case 27:
      return kEscKey;
    case 13:
    case 57414:
      return kEnter;  // Enter, keypad Enter
    case 9:
      return (mods & 1) != 0 ? kShiftTab : kTab;
    case 127:
    case 8:
      return kBackspace;
    case 57362:
      return ctrl ? std::optional(keys::CtrlBreak()) : std::nullopt;  // Pause
    default:
      break;
  }
  if (code < 32 || code > 0x10FFFF || (code >= 57344 && code <= 63743)) return std::nullopt;
  const auto c = static_cast<char32_t>(code);
  if (ctrl && IsLetter(c)) return keys::CtrlLetter(static_cast<char>(c));
  if (ctrl && c == '\\') return keys::CtrlBreak();
  if (alt && IsLetter(c)) return keys::AltLetter(static_cast<char>(c));
  if ((mods & 1) != 0 && c >= 'a' && c <= 'z') return TypedCharacter(c - 'a' + 'A');
  return TypedCharacter(c);
}

// A key of the letter or tilde forms with the xterm modifier parameter (1 + 1 Shift, 2 Alt,
// 4 Ctrl): Ctrl with the arrows, Home, End, PgUp and PgDn gives their Ctrl codes, as the
// BIOS reports them.
pc::KeyStroke WithModifiers(pc::KeyStroke key, int modifiers) {
  const int mods = modifiers > 0 ? modifiers - 1 : 0;
  if ((mods & 4) == 0 || key.character != 0) return key;
  switch (key.scan) {
    case pc::kScanLeft:
      return Extended(pc::kScanCtrlLeft);
    case pc::kScanRight:
      return Extended(pc::kScanCtrlRight);
    case pc::kScanHome:
      return Extended(pc::kScanCtrlHome);
    case pc::kScanEnd:
      return Extended(pc::kScanCtrlEnd);
    case pc::kScanPgUp:
      return Extended(pc::kScanCtrlPgUp);
    case pc::kScanPgDn:
      return Extended(pc::kScanCtrlPgDn);
    default:
      return key;
  }
}

struct CsiParts {
  char prefix = 0;                                      // '?', '>', '<', '=' or 0
  std::array<std::array<int, 3>, kMaxParams> params{};  // of up to 3 sub-parameters each
  int count = 0;
  std::string intermediates;
  unsigned char final = 0;
};

CsiParts SplitCsi(const unsigned char* body, std::size_t length, unsigned char final) {
  CsiParts parts;
  parts.final = final;
  std::size_t i = 0;
  if (length > 0 && body[0] >= 0x3C && body[0] <= 0x3F) parts.prefix = static_cast<char>(body[i++]);
  int param = 0, sub = 0;
  bool any = false;
  for (; i < length; ++i) {
    const unsigned char c = body[i];
    if (c >= '0' && c <= '9') {
      any = true;
      int& value = parts.params[static_cast<std::size_t>(param)][static_cast<std::size_t>(sub)];
      if (value < 1'000'000) value = value * 10 + (c - '0');
    } else if (c == ';') {
      if (param < static_cast<int>(kMaxParams) - 1) ++param;
      sub = 0;
      any = true;
    } else if (c == ':') {
      if (sub < 2) ++sub;
    } else if (c >= 0x20 && c <= 0x2F) {
      parts.intermediates.push_back(static_cast<char>(c));
    }
  }
  parts.count = any ? param + 1 : 0;
  return parts;
}

InputEvent DeviceAttributes(const CsiParts& csi) {
  InputEvent event{InputEvent::Kind::DeviceAttributes, {}, csi.params[0][0]};
  for (int i = 1; i < csi.count; ++i) {
    const int attribute = csi.params[static_cast<std::size_t>(i)][0];
    if (attribute >= 1 && attribute <= 31) event.attributes |= 1u << attribute;
  }
  return event;
}

// XTSMGRAPHICS: CSI ? item ; status ; values S, status 0 for success.
void EmitGraphicsAttributes(const CsiParts& csi, std::vector<InputEvent>& out) {
  if (csi.params[1][0] != 0 || csi.count < 3) return;
  const int first = csi.params[2][0], second = csi.params[3][0];
  if (csi.params[0][0] == 1) out.push_back({InputEvent::Kind::SixelRegisters, {}, first});
  if (csi.params[0][0] == 2 && csi.count >= 4)
    out.push_back({InputEvent::Kind::SixelGeometry, {}, first, second});
}

void EmitCsi(const CsiParts& csi, std::vector<InputEvent>& out) {
  const int p0 = csi.params[0][0];
  if (csi.prefix == '?') {
    if (csi.final == 'u') out.push_back({InputEvent::Kind::KittyFlags, {}, p0});
    if (csi.final == 'c') out.push_back(DeviceAttributes(csi));
    if (csi.final == 'y' && csi.intermediates == "$" && p0 == 2026)
      out.push_back({InputEvent::Kind::SyncOutputMode, {}, csi.params[1][0]});
    if (csi.final == 'S' && csi.intermediates.empty()) EmitGraphicsAttributes(csi, out);
    return;
  }
  if (csi.prefix != 0 || !csi.intermediates.empty()) return;
  // Window reports: CSI 6 ; height ; width t (a cell), CSI 4 ; height ; width t (the text area).
  if (csi.final == 't') {
    if ((p0 == 6 || p0 == 4) && csi.count == 3)
      out.push_back({p0 == 6 ? InputEvent::Kind::CellPixels : InputEvent::Kind::TextAreaPixels,
                     {},
                     csi.params[2][0],
                     csi.params[1][0]});
    return;
  }
  std::optional<pc::KeyStroke> key;
  if (csi.final == '~') {
    key = TildeKey(p0);
    if (key) key = WithModifiers(*key, csi.params[1][0]);
  } else if (csi.final == 'u') {
    key = KittyKey(p0, csi.params[1][0], csi.params[1][1]);
  } else {
    key = LetterKey(csi.final);
    if (key) key = WithModifiers(*key, csi.params[1][0]);
  }
  if (key) out.push_back(KeyEvent(*key));
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string FromHex(std::string_view hex) {
  std::string text;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    const int high = HexDigit(hex[i]), low = HexDigit(hex[i + 1]);
    if (high < 0 || low < 0) return {};
    text += static_cast<char>(high * 16 + low);
  }
  return text;
}

// The body of an APC or DCS string (after ESC _ or ESC P, before the terminator).
void EmitString(unsigned char introducer, std::string_view body, std::vector<InputEvent>& out) {
  if (introducer == '_') {
    // Kitty graphics: G keys ; message. Only our query's answer (i=31) counts.
    const std::size_t semicolon = body.find(';');
    if (semicolon == std::string_view::npos) return;
    const std::string_view keys = body.substr(1, semicolon - 1);
    if (keys != "i=31" && !keys.starts_with("i=31,")) return;
    out.push_back(
        {InputEvent::Kind::KittyGraphics, {}, body.substr(semicolon + 1) == "OK" ? 1 : 0});
    return;
  }
  // XTGETTCAP: 1 + r name = value, both in hex.
  if (!body.starts_with("1+r")) return;
  const std::size_t equals = body.find('=');
  if (equals == std::string_view::npos || FromHex(body.substr(3, equals - 3)) != "colors") return;
  const std::string value = FromHex(body.substr(equals + 1));
  if (value.empty() || value.size() > 9 ||
      value.find_first_not_of("0123456789") != std::string::npos)
    return;
  out.push_back({InputEvent::Kind::TerminalColours, {}, std::stoi(value)});
}

std::size_t Utf8Length(unsigned char lead) {
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
  if (lead >= 0xC2) return 2;
  return 1;  // a stray continuation or invalid byte
}

}  // namespace

std::optional<std::int64_t> KeyDecoder::Deadline() const {
  if (pending_.empty()) return std::nullopt;
  return std::max(pendingSince_ + escapeWait_, answersUntil_);
}

void KeyDecoder::Feed(std::string_view bytes, std::int64_t now, std::vector<InputEvent>& out) {
  Expire(now, out);
  if (bytes.empty()) return;
  if (pending_.empty()) pendingSince_ = now;
  pending_.insert(pending_.end(), bytes.begin(), bytes.end());
  const std::size_t before = pending_.size();
  while (!pending_.empty() && DecodeOne(out, false)) {
  }
  // What is left waits from the moment its newest part arrived.
  if (!pending_.empty() && pending_.size() != before) pendingSince_ = now;
}

void KeyDecoder::Expire(std::int64_t now, std::vector<InputEvent>& out) {
  if (pending_.empty() || now < *Deadline()) return;
  while (!pending_.empty()) DecodeOne(out, true);
}

bool KeyDecoder::DecodeOne(std::vector<InputEvent>& out, bool final) {
  const unsigned char lead = pending_[0];
  std::size_t used = 1;
  if (lead == kEsc) {
    used = DecodeEscape(out, final);
  } else if (lead >= 0x80) {
    const std::size_t length = Utf8Length(lead);
    if (pending_.size() < length) {
      if (!final) return false;
      used = pending_.size();  // a cut-off character is dropped
    } else {
      const std::string_view text(reinterpret_cast<const char*>(pending_.data()), length);
      std::size_t pos = 0;
      const char32_t c = NextUtf8(text, pos);
      used = pos > 0 ? pos : 1;
      if (const auto key = TypedCharacter(c)) out.push_back(KeyEvent(*key));
    }
  } else if (const auto key = PlainByte(lead)) {
    out.push_back(KeyEvent(*key));
  }
  if (used == 0) return false;
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(used));
  return true;
}

std::size_t KeyDecoder::DecodeEscape(std::vector<InputEvent>& out, bool final) {
  if (pending_.size() < 2) {
    if (!final) return 0;
    out.push_back(KeyEvent(kEscKey));
    return 1;
  }
  const unsigned char next = pending_[1];
  if (next == '[') return DecodeCsi(out, final);
  // ESC _ G starts a kitty graphics answer, ESC P and a digit a capability answer; anything
  // else after ESC _ or ESC P is Alt with a key.
  if (next == '_' || next == 'P') {
    if (pending_.size() < 3 && !final) return 0;
    if (pending_.size() >= 3 &&
        ((next == '_' && pending_[2] == 'G') || (next == 'P' && std::isdigit(pending_[2]) != 0)))
      return DecodeString(out, final);
  }
  if (next == 'O') {
    if (pending_.size() < 3) {
      if (!final) return 0;
      out.push_back(KeyEvent(keys::AltLetter('o')));
      return 2;
    }
    const unsigned char c = pending_[2];
    if (c == 'M') {
      out.push_back(KeyEvent(kEnter));
    } else if (const auto key = LetterKey(c)) {
      out.push_back(KeyEvent(*key));
    }
    return 3;
  }
  if (next == kEsc || next >= 0x80) {
    out.push_back(KeyEvent(kEscKey));
    return 1;
  }
  if (IsLetter(next)) {
    out.push_back(KeyEvent(keys::AltLetter(static_cast<char>(next))));
  } else if (const auto key = PlainByte(next)) {
    out.push_back(KeyEvent(*key));  // Alt with a key that has no Alt code: the key itself
  }
  return 2;
}

std::size_t KeyDecoder::DecodeCsi(std::vector<InputEvent>& out, bool final) {
  const std::size_t size = pending_.size();
  // The Linux console's F1-F5: ESC [ [ A to ESC [ [ E.
  if (size >= 3 && pending_[2] == '[') {
    if (size < 4) {
      if (final) Flush(out);
      return final ? size : 0;
    }
    const unsigned char c = pending_[3];
    if (c >= 'A' && c <= 'E') out.push_back(KeyEvent(keys::FunctionKey(c - 'A' + 1)));
    return 4;
  }
  std::size_t i = 2;
  while (i < size && pending_[i] >= 0x20 && pending_[i] <= 0x3F) ++i;
  if (i == size) {
    if (!final && size < kMaxSequence) return 0;
    if (size < kMaxSequence) Flush(out);  // else junk, dropped
    return size;
  }
  if (i > kMaxSequence) return i + 1;  // junk, dropped
  const unsigned char c = pending_[i];
  if (c < 0x40 || c > 0x7E) return i;  // broken off by a control byte: drop the sequence
  const std::size_t before = out.size();
  EmitCsi(SplitCsi(pending_.data() + 2, i - 2, c), out);
  // The closing answer: nothing more is due.
  if (out.size() > before && out.back().kind == InputEvent::Kind::DeviceAttributes)
    answersUntil_ = 0;
  return i + 1;
}

std::size_t KeyDecoder::DecodeString(std::vector<InputEvent>& out, bool final) {
  const std::size_t size = pending_.size();
  for (std::size_t i = 2; i < size && i < kMaxString; ++i) {
    const unsigned char c = pending_[i];
    if (c == 0x07 || (c == kEsc && i + 1 < size && pending_[i + 1] == '\\')) {
      const std::string_view body(reinterpret_cast<const char*>(pending_.data()) + 2, i - 2);
      EmitString(pending_[1], body, out);
      return c == 0x07 ? i + 1 : i + 2;
    }
    if (c == kEsc && i + 1 < size) return i;  // broken off by another sequence: dropped
    if (c == kEsc && !final) return 0;
  }
  if (!final && size < kMaxString) return 0;
  return std::min(size, kMaxString);  // cut off or too long: dropped, never typed
}

// A cut-off sequence: the ESC was a key of its own and the rest was typed after it.
void KeyDecoder::Flush(std::vector<InputEvent>& out) {
  out.push_back(KeyEvent(kEscKey));
  for (std::size_t i = 1; i < pending_.size(); ++i)
    if (const auto key = PlainByte(pending_[i])) out.push_back(KeyEvent(*key));
}

}  // namespace terminal
