// SPDX-License-Identifier: MIT
// A fresh virtual-time machine, current for the test's duration.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/machine.h"

class MachineTest : public ::testing::Test {
 protected:
  explicit MachineTest(pc::MachineSettings settings = {}) : machine_(settings), scope_(machine_) {}

  pc::Machine& machine() { return machine_; }
  // Columns and rows count from 1 here, the adapter's cells from 0: column 3 of row 2 is cell (2 -
  // 1) * 80 + 3 - 1 = 82.
  std::uint8_t CharAt(int column, int row) const {
    return machine_.vga().CellChar((row - 1) * 80 + column - 1);
  }
  std::uint8_t AttrAt(int column, int row) const {
    return machine_.vga().CellAttr((row - 1) * 80 + column - 1);
  }
  std::string RowText(int row, int first = 1, int last = 80) const {
    std::string s;
    for (int c = first; c <= last; ++c) s += static_cast<char>(CharAt(c, row));
    return s;
  }

 private:
  // Declared before scope_, so the scope is built on a finished machine and is gone before the
  // machine is destroyed.
  pc::Machine machine_;
  pc::MachineScope scope_;
};
