// SPDX-License-Identifier: MIT
// A fixed-size heap of blocks handed out by size and given back with the same size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>

namespace pc {

class Heap {
 public:
  explicit Heap(std::size_t bytes = 256 * 1024);

  // nullptr when no free run of the rounded size is left.
  std::uint8_t* Allocate(std::size_t size);
  // False when `block` was not handed out with exactly `size` (nothing is changed then).
  bool Release(std::uint8_t* block, std::size_t size);

  // Sizes and counts of the blocks in use, by size.
  std::map<std::size_t, std::size_t> InUse() const;
  std::size_t capacity() const { return size_; }

 private:
  static constexpr std::size_t kGranule = 8;
  // Zeroed memory, which the system hands out as untouched pages: only the blocks used take
  // memory.
  struct FreeMemory {
    void operator()(std::uint8_t* p) const { std::free(p); }
  };
  std::size_t size_ = 0;
  std::unique_ptr<std::uint8_t[], FreeMemory> arena_;
  std::map<std::size_t, std::size_t> used_;  // offset -> requested size
};

}  // namespace pc
