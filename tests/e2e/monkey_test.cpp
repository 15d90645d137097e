// SPDX-License-Identifier: MIT
// The monkey: 100,000 random keys, bound and unbound, plain and extended, through the whole
// program in virtual time, then Esc until it ends. The program must never crash or hang, must
// end with exit code 0 and must give back every heap block but the two it keeps for the run.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "host/keys/bios_keys.h"
#include "host/program_runner.h"
#include "platform/machine.h"
#include "platform/runtime.h"
#include "resources/resources.h"

namespace {

constexpr int kRandomKeys = 100'000;
constexpr int kMostClosingKeys = 20;  // Escs enough to leave the deepest screen and the exit screen
constexpr std::int64_t kVirtualTimeLimit = std::int64_t{24} * 3600 * 1'000'000;  // one virtual day

enum class Screen { MainMenu, SectionMenu, Reader, Artwork, Help, FontSelector, Other, kCount };

const char* Name(Screen s) {
  static const char* const names[] = {"main menu", "section menu",  "reader", "artwork viewer",
                                      "help",      "font selector", "other"};
  return names[static_cast<int>(s)];
}

// Every key name of the headless host.
std::vector<pc::KeyStroke> AllOtherKeys() {
  std::vector<std::string> names = {"Left",       "Right",  "Home",  "End", "Ins",      "Del",
                                    "Ctrl+Break", "Ctrl+C", "Space", "Tab", "Backspace"};
  // append, not "F" + std::to_string(n): g++ 12 at -O3 warns falsely (-Wrestrict) on a short
  // literal plus a temporary string.
  for (int n = 2; n <= 10; ++n) names.push_back(std::string("F").append(std::to_string(n)));
  for (char c = 'A'; c <= 'Z'; ++c)
    if (c != 'F') names.push_back(std::string("Alt+") + c);
  for (char c = 33; c <= 126; ++c) names.push_back(std::string(1, c));
  std::vector<pc::KeyStroke> keys;
  for (const std::string& name : names) keys.push_back(*keys::KeyByName(name));
  return keys;
}

pc::KeyStroke Named(const char* name) { return *keys::KeyByName(name); }

// Feeds one key whenever the program polls and finds none, chosen by what the screen shows.
class Monkey final : public host::HostFrontend {
 public:
  explicit Monkey(std::uint32_t seed) : state_(seed) {}

  void Turn(pc::Machine& machine, pc::PollKind kind) override {
    if (machine.Now() > kVirtualTimeLimit)
      throw pc::HostStop{124, "the run went past its virtual time limit"};
    if (kind != pc::PollKind::KeyEmpty && kind != pc::PollKind::KeyWait) return;
    if (!machine.NoKeysWaiting()) return;
    if (sent_ < kRandomKeys) {
      const Screen screen = Classify(machine);
      ++visits_[static_cast<std::size_t>(screen)];
      machine.QueueKey(Pick(screen));
      ++sent_;
    } else {
      if (++closing_ > kMostClosingKeys) throw pc::HostStop{125, "Esc does not end the program"};
      machine.QueueKey(Named("Esc"));
    }
  }

  int visits(Screen s) const { return visits_[static_cast<std::size_t>(s)]; }
  int sectionVisits(int section) const {
    return sectionVisits_[static_cast<std::size_t>(section - 1)];
  }

 private:
  std::uint32_t Next() {  // xorshift32: the same sequence with every standard library
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }

  static std::string RowText(const pc::Machine& m, int row, int first, int last) {
    std::string s;
    for (int c = first; c <= last; ++c)
      s += static_cast<char>(m.vga().CellChar((row - 1) * 80 + c - 1));
    return s;
  }

  Screen Classify(const pc::Machine& m) {
    if (RowText(m, 24, 1, 80).find("press any key to return") != std::string::npos)
      return Screen::Help;
    if (RowText(m, 3, 1, 80).find("Select a font") != std::string::npos)
      return Screen::FontSelector;
    const auto heap = m.heap.InUse();
    if (heap.count(15400) != 0) return Screen::Reader;
    if (heap.count(24000) != 0) return Screen::Artwork;
    bool mainMenu = true;
    for (int position = 1; position <= 5 && mainMenu; ++position)
      mainMenu = RowText(m, position + 3, 35, 44) ==
                 MenuLabels[static_cast<std::size_t>(position - 1)].view();
    if (mainMenu) return Screen::MainMenu;
    // A section menu shows its banner on rows 11-22; row 14 tells them apart.
    for (int section = 1; section <= 5; ++section) {
      const auto& banner = SectionBanners[static_cast<std::size_t>(section - 1)];
      bool same = true;
      for (int c = 0; c < 80 && same; ++c)
        same = m.vga().CellChar(13 * 80 + c) == banner[static_cast<std::size_t>(3 * 160 + 2 * c)];
      if (same) {
        ++sectionVisits_[static_cast<std::size_t>(section - 1)];
        return Screen::SectionMenu;
      }
    }
    return Screen::Other;
  }

  // Weights in thousandths. Enter and Esc are weighted by screen: rarely into and out of the
  // section menus (each way a second of curtain), never Esc in the main menu, which would end
  // the run early.
  pc::KeyStroke Pick(Screen screen) {
    int enter = 60, esc = 60;
    switch (screen) {
      case Screen::MainMenu:
        enter = 25, esc = 0;
        break;
      case Screen::SectionMenu:
        enter = 90, esc = 20;
        break;
      case Screen::Reader:
      case Screen::Artwork:
        enter = 20, esc = 30;
        break;
      default:
        break;
    }
    const std::array<std::pair<int, pc::KeyStroke>, 8> weighted = {{{enter, Named("Enter")},
                                                                    {esc, Named("Esc")},
                                                                    {170, Named("Down")},
                                                                    {110, Named("Up")},
                                                                    {100, Named("PgDn")},
                                                                    {60, Named("PgUp")},
                                                                    {35, Named("F1")},
                                                                    {35, Named("Alt+F")}}};
    int r = static_cast<int>(Next() % 1000);
    for (const auto& [weight, key] : weighted) {
      if (r < weight) return key;
      r -= weight;
    }
    return others_[Next() % others_.size()];
  }

  std::uint32_t state_;
  const std::vector<pc::KeyStroke> others_ = AllOtherKeys();
  int sent_ = 0;
  int closing_ = 0;
  std::array<int, static_cast<std::size_t>(Screen::kCount)> visits_{};
  std::array<int, 5> sectionVisits_{};
};

TEST(Monkey, HundredThousandRandomKeysThenEscEndsCleanly) {
  pc::MachineSettings settings;
  settings.dataDirectory = KORVAN_DATA_DIR;
  host::MagazineRun run(settings);
  const pc::Machine& machine = run.machine();
  Monkey monkey(0x4B6F5256u);

  const host::Outcome outcome = run.Run(monkey);
  ASSERT_TRUE(outcome.programEnded) << outcome.hostMessage;
  EXPECT_EQ(outcome.exitCode, 0);
  EXPECT_EQ(machine.heap.InUse(), (std::map<std::size_t, std::size_t>{{1920, 2}}))
      << "only the saved main-menu rows outlive the run";
  EXPECT_EQ(machine.console.finalWords, "Thanks for checkin' out KoRVaN Issue ][!\n\n");

  for (Screen s : {Screen::MainMenu, Screen::SectionMenu, Screen::Reader, Screen::Artwork,
                   Screen::Help, Screen::FontSelector})
    EXPECT_GT(monkey.visits(s), 0) << Name(s) << " never reached";
  for (int section = 1; section <= 5; ++section)
    EXPECT_GT(monkey.sectionVisits(section), 0) << "section " << section;
  std::string tally;
  for (int s = 0; s < static_cast<int>(Screen::kCount); ++s)
    tally += std::string(Name(static_cast<Screen>(s))) + " " +
             std::to_string(monkey.visits(static_cast<Screen>(s))) + ", ";
  RecordProperty("keys_by_screen", tally);
  std::printf("keys by screen: %s virtual time %.1f s\n", tally.c_str(),
              static_cast<double>(machine.Now()) / 1e6);
}

}  // namespace
