// SPDX-License-Identifier: MIT
#include "host/options.h"

#include <gtest/gtest.h>

namespace {

using host::ParseOptions;

// Compares the whole message, since the wording is what the user sees. Each row makes one mistake
// or one clash, and the parser reports it through the error string.
TEST(HostOptions, WrongOptionsGetOneLineSayingWhatIsWrong) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  // Two pairs of rows check rules that work both ways or stop early: --headless and --script each
  // demand the other, and --view followed by --terminal counts as having no files, because an
  // option name ends the list. An empty value, as in --scale=, is reported as a bad value and
  // leaves nothing after the colon.
  const Case cases[] = {
      {{"--bogus"}, "unknown option: --bogus (see korvan --help)"},
      {{"--script"}, "--script needs a file name"},
      {{"--data"}, "--data needs a directory"},
      {{"--data", "/no/such/dir"}, "--data: no such directory: /no/such/dir"},
      {{"--headless"}, "--headless needs --script FILE"},
      {{"--script", "s.txt"}, "--script needs --headless"},
      {{"--scale", "0"}, "--scale: not a number from 1 to 8: 0"},
      {{"--scaling", "blurry"}, "--scaling: not sharp, integer or stretch: blurry"},
      {{"--heap", "12x"}, "--heap: not a size from 1024 to 16777216: 12x"},
      {{"--window", "--terminal"}, "choose one of --window, --terminal and --headless"},
      {{"--open"}, "--open needs a section, as in --open artwork/2"},
      {{"--open", "gallery"},
       "--open: not SECTION or SECTION/N (editorials, articles, reviews, interviews with N "
       "1-6, artwork with N 1-4): gallery"},
      {{"--open", "artwork/5"},
       "--open: not SECTION or SECTION/N (editorials, articles, reviews, interviews with N "
       "1-6, artwork with N 1-4): artwork/5"},
      {{"--open", "reviews/"},
       "--open: not SECTION or SECTION/N (editorials, articles, reviews, interviews with N "
       "1-6, artwork with N 1-4): reviews/"},
      {{"--view"}, "--view needs at least one file"},
      {{"--view", "--terminal"}, "--view needs at least one file"},
      {{"--open", "artwork", "--view", "a.ans"}, "choose one of --open and --view"},
      {{"--terminal-output"}, "--terminal-output needs text, sixel, kitty or auto"},
      {{"--terminal-output", "ascii"}, "--terminal-output: not text, sixel, kitty or auto: ascii"},
      {{"--fullscreen=yes"}, "--fullscreen takes no value"},
      {{"--scale="}, "--scale: not a number from 1 to 8: "},
      {{"--bogus=1"}, "unknown option: --bogus=1 (see korvan --help)"},
      // Outside bytes are quoted: no escape sequence reaches the terminal.
      {{"--open", "\x1b[2Jartwork"},
       "--open: not SECTION or SECTION/N (editorials, articles, reviews, interviews with N "
       "1-6, artwork with N 1-4): \\x1b[2Jartwork"},
      {{"--\x1b]0;owned\x07"}, "unknown option: --\\x1b]0;owned\\x07 (see korvan --help)"},
  };
  for (const Case& c : cases) {
    const auto parsed = ParseOptions(c.args);
    // The first argument labels the failure, so every row needs at least one.
    EXPECT_EQ(parsed.error, c.error) << c.args[0];
    // The comparison above does not stop the test, so this is checked as well when the wording
    // differs. It also catches a line break written into the table's own expected text.
    EXPECT_EQ(parsed.error.find('\n'), std::string::npos);
  }
}

TEST(HostOptions, GoodOptions) {
  // The directory is "." because --data must name one that exists, and that one does wherever the
  // test is run.
  const auto parsed =
      ParseOptions({"--headless", "--script", "s.txt", "--data", ".", "--heap", "4096"});
  // An empty error means success, and the options are worth looking at only then.
  ASSERT_EQ(parsed.error, "");
  EXPECT_EQ(parsed.options.frontend, host::FrontendKind::Headless);
  EXPECT_EQ(parsed.options.script, "s.txt");
  EXPECT_EQ(parsed.options.heapBytes, 4096u);
  // Parsed separately, because --window and --headless exclude each other.
  const auto window =
      ParseOptions({"--window", "--scaling", "integer", "--scale", "2", "--fullscreen"});
  ASSERT_EQ(window.error, "");
  EXPECT_EQ(window.options.scaling, host::Scaling::Integer);
  EXPECT_EQ(window.options.scale, 2);
  EXPECT_TRUE(window.options.fullscreen);
  // Not given on this command line, so this is the default, the same value that an explicit "auto"
  // gives below.
  EXPECT_EQ(window.options.terminalOutput, host::TerminalOutput::Automatic);
  const std::pair<const char*, host::TerminalOutput> outputs[] = {
      {"text", host::TerminalOutput::Text},
      {"sixel", host::TerminalOutput::Sixel},
      {"kitty", host::TerminalOutput::Kitty},
      {"auto", host::TerminalOutput::Automatic}};
  for (const auto& [name, output] : outputs)
    EXPECT_EQ(ParseOptions({"--terminal", "--terminal-output", name}).options.terminalOutput,
              output)
        << name;
}

TEST(HostOptions, OpenTakesASectionByNameAndViewTheFilesUpToTheNextOption) {
  struct Case {
    std::string place;
    int section, entry;
  };
  // Sections are numbered from 1 in the order listed here, and the entry is 0 when no /N follows.
  // Case does not matter: "Articles/6" gives section 2, entry 6. The 6 and the 4 of artwork are
  // the highest numbers allowed.
  for (const Case& c : {Case{"editorials", 1, 0}, Case{"Articles/6", 2, 6}, Case{"reviews/1", 3, 1},
                        Case{"INTERVIEWS/2", 4, 2}, Case{"artwork/4", 5, 4}}) {
    const auto parsed = ParseOptions({"--open", c.place});
    ASSERT_EQ(parsed.error, "") << c.place;
    EXPECT_EQ(parsed.options.openSection, c.section) << c.place;
    EXPECT_EQ(parsed.options.openEntry, c.entry) << c.place;
  }
  // A lone "-" counts as a file, not as an option. --terminal ends the first list, and the second
  // --view adds to it instead of starting over, which makes four files.
  const auto view =
      ParseOptions({"--view", "a.ans", "b/c.xb", "-", "--terminal", "--view", "d.kvs"});
  ASSERT_EQ(view.error, "");
  EXPECT_EQ(view.options.viewFiles, (std::vector<std::string>{"a.ans", "b/c.xb", "-", "d.kvs"}));
  EXPECT_EQ(view.options.frontend, host::FrontendKind::Terminal);
  // The files may come after other options: korvan --view --baud RATE FILE.
  const auto baud = ParseOptions({"--view", "--baud", "2400", "anim.ans", "more.ans"});
  // Here --baud takes 2400 as its own value and leaves the list open, so the two names after it
  // still belong to --view, unlike names that would follow an option when no --view was given.
  ASSERT_EQ(baud.error, "");
  EXPECT_EQ(baud.options.baud, 2400);
  EXPECT_EQ(baud.options.viewFiles, (std::vector<std::string>{"anim.ans", "more.ans"}));
  // The rows cover a rate without --view, a rate one below the lowest allowed, a --view whose only
  // follower is the rate's own value and so has no file, and a bare name outside any --view, which
  // is reported as an unknown option.
  for (const auto& [arguments, error] :
       {std::pair{std::vector<std::string>{"--baud", "2400"}, "--baud needs --view"},
        std::pair{std::vector<std::string>{"--view", "a.ans", "--baud", "49"},
                  "--baud: not a rate from 50 to 1000000: 49"},
        std::pair{std::vector<std::string>{"--view", "--baud", "9600"},
                  "--view needs at least one file"},
        std::pair{std::vector<std::string>{"stray.ans"},
                  "unknown option: stray.ans (see korvan --help)"}})
    EXPECT_EQ(ParseOptions(arguments).error, error);
}

TEST(HostOptions, EveryValueMayFollowAnEqualsSign) {
  // The same command line in both spellings. One set of checks runs over both, so an option added
  // here belongs in each list.
  const std::vector<std::vector<std::string>> spelt = {
      {"--headless", "--script", "s.txt", "--data", ".", "--heap", "4096", "--scaling", "stretch",
       "--scale", "3", "--esc-wait", "40", "--terminal-output", "kitty", "--open", "reviews/2"},
      {"--headless", "--script=s.txt", "--data=.", "--heap=4096", "--scaling=stretch", "--scale=3",
       "--esc-wait=40", "--terminal-output=kitty", "--open=reviews/2"},
  };
  for (const auto& arguments : spelt) {
    const auto parsed = ParseOptions(arguments);
    // The second argument differs between the spellings, "--script" against "--script=s.txt", so
    // it tells which one failed.
    ASSERT_EQ(parsed.error, "") << arguments[1];
    const host::HostOptions& o = parsed.options;
    EXPECT_EQ(o.script, "s.txt");
    // Set because --data was given at all, whatever directory it names.
    EXPECT_TRUE(o.dataGiven);
    EXPECT_EQ(o.heapBytes, 4096u);
    EXPECT_EQ(o.scaling, host::Scaling::Stretch);
    EXPECT_EQ(o.scale, 3);
    EXPECT_EQ(o.escapeWaitMs, 40);
    EXPECT_EQ(o.terminalOutput, host::TerminalOutput::Kitty);
    // From "reviews/2": reviews is the third section, and 2 is the entry.
    EXPECT_EQ(o.openSection, 3);
    EXPECT_EQ(o.openEntry, 2);
  }
  // A value may itself hold an equals sign; --view= takes its file and the ones after it.
  EXPECT_EQ(ParseOptions({"--headless", "--script=a=b.txt"}).options.script, "a=b.txt");
  // The file joined on with the equals sign opens the list just as a separate one does, and
  // --terminal closes it.
  const auto view = ParseOptions({"--view=a.ans", "b.xb", "--terminal"});
  ASSERT_EQ(view.error, "");
  EXPECT_EQ(view.options.viewFiles, (std::vector<std::string>{"a.ans", "b.xb"}));
  // After --, every argument is a file, even one that looks like an option.
  EXPECT_EQ(ParseOptions({"--view", "a.ans", "--", "--b.xb", "-"}).options.viewFiles,
            (std::vector<std::string>{"a.ans", "--b.xb", "-"}));
}

TEST(HostOptions, HelpListsEveryOption) {
  // The text is searched for each name, so its layout and order are free to change. The list below
  // is kept by hand: a new option is checked once it is added there.
  const std::string help = host::HelpText();
  for (const char* option :
       {"--window", "--terminal", "--headless", "--script", "--data", "--heap", "--fullscreen",
        "--scaling", "--scale", "--esc-wait", "--terminal-output", "--open", "--view", "--baud",
        "--help", "--version"})
    EXPECT_NE(help.find(option), std::string::npos) << option;
}

}  // namespace
