// SPDX-License-Identifier: MIT
#include "platform/memory.h"

#include "platform/machine.h"
#include "platform/runtime.h"

// Passes block requests to the current machine's heap and turns a refusal into a program stop, so
// a caller of AllocBlock never gets a null pointer back.
constexpr std::uint16_t kErrorHeapExhausted = 203;
constexpr std::uint16_t kErrorInvalidPointer = 204;

std::uint8_t* AllocBlock(std::uint16_t size) {
  std::uint8_t* block = pc::CurrentMachine().heap.Allocate(size);
  if (block == nullptr) RuntimeError(kErrorHeapExhausted);
  return block;
}

void FreeBlock(std::uint8_t* block, std::uint16_t size) {
  if (!pc::CurrentMachine().heap.Release(block, size)) RuntimeError(kErrorInvalidPointer);
}
