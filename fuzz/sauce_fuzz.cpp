// SPDX-License-Identifier: MIT
// libFuzzer target for the SAUCE reader: any bytes split into data that lies inside the input
// and a record whose fields fit their sizes; a record written back splits the same way.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "formats/sauce.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const formats::SauceSplit split = formats::SplitSauce({data, size});
  if (split.data.data() != data || split.data.size() > size) std::abort();
  if (!split.sauce) return 0;
  const formats::Sauce& s = *split.sauce;
  if (s.title.size() > 35 || s.author.size() > 20 || s.group.size() > 20 || s.date.size() > 8 ||
      s.fontName.size() > 22 || s.comments.size() > 255)
    std::abort();
  std::vector<std::uint8_t> file(split.data.begin(), split.data.end());
  formats::AppendSauce(file, s);
  const formats::SauceSplit again = formats::SplitSauce(file);
  if (!again.sauce || again.data.size() != split.data.size() || again.sauce->title != s.title ||
      again.sauce->comments != s.comments || again.sauce->flags != s.flags)
    std::abort();
  return 0;
}
