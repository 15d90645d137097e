// SPDX-License-Identifier: MIT
#include "platform/heap.h"

#include <new>

namespace pc {

namespace {
// Serves first-fit blocks from one arena allocated up front. The map of offsets to requested sizes
// is the only bookkeeping, so a released block joins the free space around it just by leaving the
// map.
std::size_t RoundUp(std::size_t size, std::size_t granule) {
  return (size + granule - 1) / granule * granule;
}
}  // namespace

Heap::Heap(std::size_t bytes)
    : size_(RoundUp(bytes, kGranule)),
      arena_(static_cast<std::uint8_t*>(std::calloc(size_ == 0 ? 1 : size_, 1))) {
  if (arena_ == nullptr) throw std::bad_alloc();
}

std::uint8_t* Heap::Allocate(std::size_t size) {
  const std::size_t need = RoundUp(size == 0 ? 1 : size, kGranule);
  std::size_t candidate = 0;  // first fit between the blocks in use, which are kept sorted
  for (const auto& [offset, used] : used_) {
    // Blocks lie in offset order without overlapping, so this unsigned gap cannot wrap. With 13
    // bytes used at 0, candidate becomes 16; a next block at 32 then leaves a gap of 16.
    if (offset - candidate >= need) break;
    candidate = offset + RoundUp(used == 0 ? 1 : used, kGranule);
  }
  if (candidate + need > size_) return nullptr;
  used_[candidate] = size;
  return arena_.get() + candidate;
}

bool Heap::Release(std::uint8_t* block, std::size_t size) {
  if (block < arena_.get() || block >= arena_.get() + size_) return false;
  const auto it = used_.find(static_cast<std::size_t>(block - arena_.get()));
  if (it == used_.end() || it->second != size) return false;
  used_.erase(it);
  return true;
}

std::map<std::size_t, std::size_t> Heap::InUse() const {
  std::map<std::size_t, std::size_t> bySize;
  for (const auto& [offset, size] : used_) ++bySize[size];
  return bySize;
}

}  // namespace pc
