// SPDX-License-Identifier: MIT
// libFuzzer target for the PSF and raw font readers: any bytes give 256 glyphs of 1 to 32
// lines (or nothing, with a reason), and a 16-line font written as PSF2 reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "formats/psf.h"
#include "formats/raw_font.h"

namespace {

void Require(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const formats::FontReadResult psf = formats::ReadPsf({data, size});
  if (psf.font.glyphs.empty()) {
    Require(!psf.damage.empty());
  } else {
    Require(psf.font.height >= 1 && psf.font.height <= 32 && psf.font.Count() == 256);
    const std::vector<std::uint8_t> bytes = formats::WritePsf2(psf.font);
    const formats::FontReadResult again = formats::ReadPsf(bytes);
    Require(again.damage.empty() && again.font.glyphs == psf.font.glyphs);
  }
  const formats::FontReadResult raw = formats::ReadRawFont({data, size});
  Require(raw.font.glyphs.size() == formats::kRawFontBytes);
  Require(formats::WriteRawFont(raw.font) == raw.font.glyphs);
  return 0;
}
