// SPDX-License-Identifier: MIT
// A walk through every screen (walkthrough.txt) gives the same state dumps, byte for byte,
// whether the platform moves program time on in one step through idle waits (the retrace
// waits, the key waits) or polls one by one with a front-end turn at every poll.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "e2e_support.h"

namespace {

std::string Walkthrough() {
  std::ifstream in(KORVAN_WALKTHROUGH);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(Walkthrough, IdleStepsGiveTheDumpsOfPollingOneByOne) {
  const std::string script = Walkthrough();
  ASSERT_FALSE(script.empty());
  const e2e::RunResult fast = e2e::Run(script);
  e2e::RunOptions options;
  options.everyTurn = true;
  const e2e::RunResult reference = e2e::Run(script, options);

  EXPECT_EQ(fast.exitCode, 0);
  EXPECT_EQ(fast.output, reference.output);
  ASSERT_EQ(fast.dumps.size(), reference.dumps.size());
  ASSERT_GT(fast.dumps.size(), 250u);
  for (const auto& [name, dump] : reference.dumps) {
    SCOPED_TRACE(name);
    ASSERT_EQ(fast[name].json, dump.json);
  }

  // The walk sees every screen: the heap blocks of the reader (15400) and the artwork
  // viewer (24000), the help page's and the font selector's words, the closing line.
  std::set<std::size_t> blocks;
  bool help = false, fonts = false;
  for (const auto& [name, dump] : reference.dumps) {
    for (const auto& [size, count] : dump.heap) blocks.insert(size);
    help = help || dump.Chars(24).find("press any key to return") != std::string::npos;
    fonts = fonts || dump.Chars(3).find("Select a font") != std::string::npos;
  }
  EXPECT_TRUE(blocks.contains(15400));
  EXPECT_TRUE(blocks.contains(24000));
  EXPECT_TRUE(help);
  EXPECT_TRUE(fonts);
  EXPECT_NE(fast.output.find("Thanks for checkin' out KoRVaN Issue ][!"), std::string::npos);
}

}  // namespace
