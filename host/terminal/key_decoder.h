// SPDX-License-Identifier: MIT
// Turns the bytes a terminal sends into BIOS key strokes and the terminal's answers to our
// queries. A pure unit: bytes and times in, events out, no I/O.
//
// Understood: printable ASCII and UTF-8 (as its code page 437 character), control codes
// (Enter, Tab, Backspace, Ctrl+letter, Ctrl+C as code 3, Ctrl+\ as Ctrl-Break), ESC + key as
// Alt+key, the cursor and editing keys and F1-F10 in the xterm, VT220, rxvt, VTE, tmux and
// Linux console encodings (CSI, SS3, CSI [ A-E), and the kitty keyboard protocol's CSI u
// form. A lone ESC becomes Esc once `escapeWait` passes without a following byte.
//
// Answers are never typed: besides the CSI forms, the kitty graphics protocol's APC answer
// (ESC _ G ... ST) and the capability answer of XTGETTCAP (ESC P 1 + r ... ST) are read as
// strings; one cut off by the wait is dropped. While answers are due (ExpectAnswers), an
// unfinished sequence waits for its rest however long the terminal takes, up to that limit:
// an answer split across reads is still an answer.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/keystroke.h"

namespace terminal {

struct InputEvent {
  enum class Kind {
    Key,               // `key` was pressed
    KittyFlags,        // answer to CSI ? u: the terminal speaks the kitty protocol
    SyncOutputMode,    // answer to DECRQM 2026: `value` is the mode's state (0 = unknown mode)
    DeviceAttributes,  // answer to DA1 (`value` the class, `attributes` the rest): every
                       // earlier query has been answered or ignored
    KittyGraphics,     // answer to a kitty graphics query: `value` 1 for OK, 0 for an error
    CellPixels,        // answer to CSI 16 t: a cell is `value` x `height` pixels
    TextAreaPixels,    // answer to CSI 14 t: the text area is `value` x `height` pixels
    SixelRegisters,    // answer to XTSMGRAPHICS: `value` sixel colour registers
    SixelGeometry,     // answer to XTSMGRAPHICS: sixel images up to `value` x `height` pixels
    TerminalColours,   // answer to XTGETTCAP "colors": the terminal has `value` colours
  };
  Kind kind = Kind::Key;
  pc::KeyStroke key;
  int value = 0;
  int height = 0;
  std::uint32_t attributes = 0;  // DeviceAttributes: bit n set for attribute n (1-31)
  friend bool operator==(const InputEvent&, const InputEvent&) = default;
};

class KeyDecoder {
 public:
  // Times are microseconds on any steady scale.
  explicit KeyDecoder(std::int64_t escapeWaitMicroseconds) : escapeWait_(escapeWaitMicroseconds) {}

  // Bytes read at time `now`. A pending ESC older than the wait is settled first.
  void Feed(std::string_view bytes, std::int64_t now, std::vector<InputEvent>& out);
  // Answers to queries just sent are due until their closing DA1 answer is decoded or
  // `until` passes.
  void ExpectAnswers(std::int64_t until) { answersUntil_ = until; }
  // When an unfinished sequence must be settled (Expire), if one is pending.
  std::optional<std::int64_t> Deadline() const;
  // Settles what is pending if its deadline has passed: a lone ESC is Esc, ESC O is Alt+O,
  // a cut-off sequence is Esc followed by its bytes as keys.
  void Expire(std::int64_t now, std::vector<InputEvent>& out);

 private:
  std::int64_t escapeWait_;
  std::vector<unsigned char> pending_;  // an unfinished ESC sequence or UTF-8 character
  std::int64_t pendingSince_ = 0;
  std::int64_t answersUntil_ = 0;  // answers are due before this time

  // Decodes from the start of pending_; returns false when more bytes are needed.
  bool DecodeOne(std::vector<InputEvent>& out, bool final);
  std::size_t DecodeEscape(std::vector<InputEvent>& out, bool final);
  std::size_t DecodeCsi(std::vector<InputEvent>& out, bool final);
  std::size_t DecodeString(std::vector<InputEvent>& out, bool final);
  void Flush(std::vector<InputEvent>& out);
};

}  // namespace terminal
