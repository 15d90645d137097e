// SPDX-License-Identifier: MIT
// A virtual-time PC for the effects tests, with a front-end that lets a test watch every poll
// point (port reads, key polls, ends of delays) and that stops a run that never ends.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <stdexcept>

#include "platform/machine.h"
#include "platform/types.h"

class WatchingFrontend : public pc::Frontend {
 public:
  // Program time after which a run counts as hung (a key wait that nothing ends).
  static constexpr std::int64_t kRunLimit = 120'000'000;

  std::function<void(pc::Machine&, pc::PollKind)> onTurn;

  void Turn(pc::Machine& machine, pc::PollKind kind) override {
    if (machine.Now() > kRunLimit) throw std::runtime_error("run did not end");
    if (onTurn) onTurn(machine, kind);
  }
};

class EffectsTest : public ::testing::Test {
 protected:
  EffectsTest() { machine.SetFrontend(&frontend); }

  // The text buffer as the display shows it.
  ScreenImage Screen() const {
    ScreenImage image{};
    for (int cell = 0; cell < kScreenColumns * kScreenRows; ++cell) {
      image[static_cast<std::size_t>(cell) * 2] = machine.vga().CellChar(cell);
      image[static_cast<std::size_t>(cell) * 2 + 1] = machine.vga().CellAttr(cell);
    }
    return image;
  }

  void ShowScreen(const ScreenImage& image) {
    for (int cell = 0; cell < kScreenColumns * kScreenRows; ++cell)
      machine.vga().SetCell(cell, image[static_cast<std::size_t>(cell) * 2],
                            image[static_cast<std::size_t>(cell) * 2 + 1]);
  }

  pc::Machine machine;
  pc::MachineScope scope{machine};
  WatchingFrontend frontend;
};

// A screen whose every cell tells where it came from: character `base` + column, attribute
// the row number plus `attributeBase`.
inline ScreenImage TaggedScreen(int base, int attributeBase) {
  ScreenImage image{};
  for (int row = 1; row <= kScreenRows; ++row)
    for (int column = 1; column <= kScreenColumns; ++column) {
      image[static_cast<std::size_t>(CellOffset(column, row))] =
          static_cast<std::uint8_t>(base + column);
      image[static_cast<std::size_t>(CellOffset(column, row)) + 1] =
          static_cast<std::uint8_t>(attributeBase + row);
    }
  return image;
}

struct Cell {
  std::uint8_t character;
  std::uint8_t attribute;
  friend bool operator==(const Cell&, const Cell&) = default;
};

inline Cell CellAt(const ScreenImage& image, int column, int row) {
  const auto offset = static_cast<std::size_t>(CellOffset(column, row));
  return {image[offset], image[offset + 1]};
}

inline void PrintTo(const Cell& cell, std::ostream* out) {
  *out << "(" << int{cell.character} << ", " << int{cell.attribute} << ")";
}
