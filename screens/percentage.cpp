// SPDX-License-Identifier: MIT
#include "screens/percentage.h"

#include <bit>

namespace {

constexpr int kSignificandBits = 40;
constexpr std::uint64_t kTop = std::uint64_t{1} << kSignificandBits;

// value = significand x 2^exponent, significand in [2^39, 2^40), or 0.
struct Real48 {
  std::uint64_t significand = 0;
  int exponent = 0;
};

// Rounds numerator / 2^shift (shift >= 0) to nearest, ties to even.
std::uint64_t ShiftRounded(std::uint64_t value, int shift) {
  if (shift == 0) return value;
  const std::uint64_t kept = value >> shift;
  const std::uint64_t dropped = value & ((std::uint64_t{1} << shift) - 1);
  const std::uint64_t half = std::uint64_t{1} << (shift - 1);
  return kept + ((dropped > half || (dropped == half && (kept & 1) != 0)) ? 1 : 0);
}

Real48 Normalised(std::uint64_t significand, int exponent) {
  if (significand >= kTop) {
    significand >>= 1;
    ++exponent;
  }
  return {significand, exponent};
}

// n / d for 0 < n, d < 2^16, rounded to 40 bits.
Real48 Quotient(std::uint64_t n, std::uint64_t d) {
  // Choose s so that n * 2^s / d lies in [2^39, 2^40).
  int s = kSignificandBits - 1 +
          (static_cast<int>(std::bit_width(d)) - static_cast<int>(std::bit_width(n)));
  while ((n << s) / d >= kTop) --s;
  while ((n << s) / d < kTop / 2) ++s;
  const std::uint64_t scaled = n << s;
  std::uint64_t q = scaled / d;
  const std::uint64_t r = scaled % d;
  if (2 * r > d || (2 * r == d && (q & 1) != 0)) ++q;
  return Normalised(q, -s);
}

// x times a small integer, rounded to 40 bits.
Real48 Times(Real48 x, std::uint64_t k) {
  const std::uint64_t product = x.significand * k;  // below 2^47 for k <= 100
  const int excess = static_cast<int>(std::bit_width(product)) - kSignificandBits;
  if (excess <= 0) return {product, x.exponent};
  return Normalised(ShiftRounded(product, excess), x.exponent + excess);
}

std::int64_t Truncated(Real48 x) {
  if (x.exponent >= 0) return static_cast<std::int64_t>(x.significand << x.exponent);
  if (x.exponent <= -64) return 0;
  return static_cast<std::int64_t>(x.significand >> -x.exponent);
}

}  // namespace

std::int16_t PercentageOf(std::int32_t lines, std::int32_t total) {
  if (lines <= 0 || total <= 0) return 0;
  const Real48 q = Quotient(static_cast<std::uint64_t>(lines), static_cast<std::uint64_t>(total));
  return static_cast<std::int16_t>(Truncated(Times(q, 100)));
}
