#include "platform/heap.h"

namespace pc {

namespace {
std::size_t RoundUp(std::size_t size, std::size_t granule) {
  return (size + granule - 1) / granule * granule;
}
}  // namespace

Heap::Heap(std::size_t bytes) : arena_(RoundUp(bytes, kGranule), 0) {}

std::uint8_t* Heap::Allocate(std::size_t size) {
  const std::size_t need = RoundUp(size == 0 ? 1 : size, kGranule);
  std::size_t candidate = 0;  // first fit between the blocks in use, which are kept sorted
  for (const auto& [offset, used] : used_) {
    if (offset - candidate >= need) break;
    candidate = offset + RoundUp(used == 0 ? 1 : used, kGranule);
  }
  if (candidate + need > arena_.size()) return nullptr;
  used_[candidate] = size;
  return arena_.data() + candidate;
}

bool Heap::Release(std::uint8_t* block, std::size_t size) {
  if (block < arena_.data() || block >= arena_.data() + arena_.size()) return false;
  const auto it = used_.find(static_cast<std::size_t>(block - arena_.data()));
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
