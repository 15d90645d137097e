// SPDX-License-Identifier: MIT
// Heap blocks for the program: fixed sizes, given back with the size they were taken with.
#pragma once

#include <cstdint>

// Stops the program with runtime error 203 when the heap has no room.
std::uint8_t* AllocBlock(std::uint16_t size);
// Stops the program with runtime error 204 for a block the heap did not hand out.
void FreeBlock(std::uint8_t* block, std::uint16_t size);
