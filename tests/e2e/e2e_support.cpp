// SPDX-License-Identifier: MIT
#include "e2e_support.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "app/data_check.h"
#include "app/file_sum.h"
#include "host/headless/dump.h"
#include "host/headless/headless_host.h"
#include "host/program_runner.h"
#include "platform/machine.h"

namespace e2e {

namespace {

// Lets tests run the program without a display and look at what it left behind. Run parses a key
// script, plays it through a HookedHost and, once the program has ended, turns each JSON dump the
// host kept into a Dump by way of ParseDump and the hex helpers. DataFolderWithPacks makes a data
// directory with replaced packs for such a run, and ReadPack splits a pack into articles with a
// reader of its own, so that tests have something to compare with. A bad script or an unknown dump
// name throws std::runtime_error.
std::string ReadWhole(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::uint8_t HexByte(const std::string& hex, std::size_t at) {
  return static_cast<std::uint8_t>(std::stoi(hex.substr(at, 2), nullptr, 16));
}

template <std::size_t N>
void FillFromHex(std::array<std::uint8_t, N>& out, const std::string& hex) {
  // An array of N bytes needs exactly 2 * N digits; a shorter text would make substr fail further
  // on, and a longer one would lose its tail unnoticed.
  if (hex.size() != 2 * N) throw std::runtime_error("dump: hex field of wrong length");
  for (std::size_t i = 0; i < N; ++i) out[i] = HexByte(hex, 2 * i);
}

std::vector<std::uint8_t> FromHex(const std::string& hex) {
  if (hex.size() % 2 != 0) throw std::runtime_error("dump: hex field of odd length");
  std::vector<std::uint8_t> out(hex.size() / 2);
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = HexByte(hex, 2 * i);
  return out;
}

Dump ParseDump(const std::string& json) {
  const nlohmann::json j = nlohmann::json::parse(json);
  Dump d;
  d.json = json;
  d.timeMs = j.at("time_ms").get<double>();
  d.ended = j.at("ended").get<bool>();
  if (!j.at("exit_code").is_null()) d.exitCode = j.at("exit_code").get<int>();
  d.text = j.at("text").get<std::vector<std::string>>();
  d.cells = FromHex(j.at("cells").get<std::string>());
  // Each text row stands for 80 cells of two bytes. RowBytes later reads 160 bytes for a row
  // without checking bounds, so a mismatch has to be caught here.
  if (d.cells.size() != d.text.size() * 160)
    throw std::runtime_error("dump: cells and text differ");
  if (j.contains("screen")) {
    const auto& screen = j.at("screen");
    d.screen.given = true;
    d.screen.rows = screen.at("rows").get<int>();
    d.screen.cellWidth = screen.at("cell_width").get<int>();
    d.screen.cellHeight = screen.at("cell_height").get<int>();
    d.screen.squarePixels = screen.at("square_pixels").get<bool>();
    d.screen.mapClear = screen.at("map_bit3_clear").get<int>();
    d.screen.mapSet = screen.at("map_bit3_set").get<int>();
    d.glyphs = FromHex(j.at("glyphs").get<std::string>());
    if (j.contains("glyphs_bit3")) d.glyphsBit3 = FromHex(j.at("glyphs_bit3").get<std::string>());
  }
  for (std::size_t i = 0; i < 256; ++i)
    for (std::size_t c = 0; c < 3; ++c) d.dac[i][c] = j.at("dac").at(i).at(c).get<int>();
  FillFromHex(d.font, j.at("font").get<std::string>());
  const auto& cursor = j.at("cursor");
  d.cursor.column = cursor.at("column").get<int>();
  d.cursor.row = cursor.at("row").get<int>();
  d.cursor.visible = cursor.at("visible").get<bool>();
  d.cursor.start = cursor.at("start").get<int>();
  d.cursor.end = cursor.at("end").get<int>();
  for (const auto& entry : j.at("heap").at("in_use"))
    d.heap[entry.at(0).get<std::size_t>()] = entry.at(1).get<std::size_t>();
  d.fontNumber = j.at("font_number").get<int>();
  d.lastKey = j.at("last_key").get<int>();
  d.blink = j.at("blink").get<bool>();
  return d;
}

// The headless host with dumps kept in memory, and a test's hook run after a key poll once
// a chosen dump exists.
class HookedHost final : public host::HostFrontend {
 public:
  HookedHost(headless::ParsedScript script, host::MagazineRun& run, std::string trigger,
             std::function<void()> hook, bool everyTurn)
      : inner_(std::move(script), "script", run.machine(), run.state()),
        trigger_(std::move(trigger)),
        hook_(std::move(hook)),
        everyTurn_(everyTurn) {
    inner_.KeepDumpsInMemory();
  }
  void Turn(pc::Machine& machine, pc::PollKind kind) override {
    // The inner host goes first, so a dump it makes in this turn already counts as the trigger.
    inner_.Turn(machine, kind);
    const bool keyPoll = kind == pc::PollKind::KeyEmpty || kind == pc::PollKind::KeyWait;
    if (hook_ && keyPoll && inner_.keptDumps().contains(trigger_)) {
      hook_();
      // The dump stays in the map, so without this the hook would run again at each later key
      // poll.
      hook_ = nullptr;
    }
  }
  std::int64_t NextDeadline() const override { return inner_.NextDeadline(); }
  bool IdleUntilDeadline() const override { return !everyTurn_ && inner_.IdleUntilDeadline(); }
  void Finish(host::Outcome& outcome) override { inner_.Finish(outcome); }
  const std::map<std::string, std::string>& dumps() const { return inner_.keptDumps(); }

 private:
  headless::HeadlessHost inner_;
  std::string trigger_;
  std::function<void()> hook_;
  bool everyTurn_;
};

}  // namespace

std::string Dump::Chars(int row, int first, int last) const {
  std::string s;
  for (int c = first; c <= last; ++c) s += static_cast<char>(Char(c, row));
  return s;
}

std::string Dump::RowBytes(int row) const {
  const auto* begin = cells.data() + CellOffset(1, row);
  return std::string(reinterpret_cast<const char*>(begin), 160);
}

GlyphBitmap Dump::Glyph(int code) const {
  GlyphBitmap g;
  for (std::size_t line = 0; line < 16; ++line)
    g.lines[line] = font[static_cast<std::size_t>(code) * 16 + line];
  return g;
}

const Dump& RunResult::operator[](const std::string& name) const {
  // A misspelt name must fail here and not give an empty dump that some checks would pass.
  const auto found = dumps.find(name);
  if (found == dumps.end()) throw std::runtime_error("no dump named " + name);
  return found->second;
}

// The process id keeps parallel test runs apart, and the counter keeps several calls in one test
// apart. The caller removes the directory.
std::filesystem::path ScratchDirectory() {
  static std::atomic<int> counter{0};
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name =
      info != nullptr ? std::string(info->test_suite_name()) + "." + info->name() : "run";
  // Names of parameterised tests contain slashes, which would otherwise make nested directories.
  for (char& c : name)
    if (c == '/') c = '_';
  const auto dir =
      std::filesystem::temp_directory_path() /
      ("korvan-e2e-" + std::to_string(::getpid()) + "-" + name + "-" + std::to_string(counter++));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

const Dump& PowerOn() {
  static const Dump state = [] {
    pc::Machine machine;
    return ParseDump(headless::DumpJson(machine, ProgramState{}, std::nullopt));
  }();
  return state;
}

RunResult Run(const std::string& script, const RunOptions& options) {
  headless::ParsedScript parsed = headless::ParseScript(script);
  if (!parsed.error.empty()) throw std::runtime_error("script: " + parsed.error);
  pc::MachineSettings settings;
  settings.dataDirectory = options.dataDirectory.string();
  host::Program program;
  program.openAt = options.openAt;
  for (const auto& path : options.view) program.viewFiles.push_back(host::ReadViewerFile(path));
  program.baud = options.baud;
  host::MagazineRun run(settings, std::move(program));
  HookedHost frontend(std::move(parsed), run, options.hookAfterDump, options.hook,
                      options.everyTurn);

  RunResult result;
  ::testing::internal::CaptureStdout();
  result.exitCode = run.Run(frontend).exitCode;
  result.output = ::testing::internal::GetCapturedStdout();
  for (const auto& [name, json] : frontend.dumps()) result.dumps[name] = ParseDump(json);
  return result;
}

std::filesystem::path DataFolderWithPacks(const std::map<std::string, std::string>& packs) {
  const std::filesystem::path dir = ScratchDirectory();
  std::filesystem::copy(KORVAN_DATA_DIR, dir, std::filesystem::copy_options::recursive);
  for (const auto& [name, bytes] : packs) {
    // Only the lookup ignores case. The file is written under the name as given, so on a
    // case-sensitive file system it must be spelt like the file it replaces.
    std::string lower = name;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const auto row = std::find_if(kDataFileSums.begin(), kDataFileSums.end(),
                                  [&](const DataFileSum& file) { return file.name == lower; });
    if (row == kDataFileSums.end()) throw std::runtime_error("not a data file: " + name);
    // The sum of a file without a byte 26 is the sum of its bytes. The filler line takes the
    // rest, in bytes from 128 to 255 (or one byte of 64 or more), so no 13, 10 or 26.
    const std::string head = bytes + "Filler\r\nA\r\nD\r\n";
    const std::string tail = "\r\nxxkorvanxx\r\n";
    long sum = 0;
    for (const char c : head + tail) sum += static_cast<unsigned char>(c);
    // In C++ the remainder of a negative number is negative or zero, so the modulus is added and
    // the remainder taken again: with a modulus of 100, -15 becomes 85.
    long rest = ((row->expected - sum) % kSumModulus + kSumModulus) % kSumModulus;
    // Adding the modulus leaves the sum's remainder as it is and lifts a small rest away from the
    // bytes 10, 13 and 26.
    if (rest < 64) rest += kSumModulus;
    // Rounds rest / 255 up to the fewest bytes that can hold it: 601 takes 3, and the loop below
    // gives them 201, 200 and 200.
    const long count = (rest + 254) / 255;
    std::string filler;
    for (long i = 0; i < count; ++i)
      filler += static_cast<char>(rest / count + (i < rest % count ? 1 : 0));
    std::ofstream(dir / name, std::ios::binary | std::ios::trunc) << head << filler << tail;
  }
  return dir;
}

std::vector<PackArticle> ReadPack(const std::filesystem::path& file) {
  const std::string bytes = ReadWhole(file);
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == 26) break;
    if (c == '\r') {
      lines.push_back(line);
      line.clear();
      // Takes 13 10 as one line end; a 10 on its own stays in the line.
      if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    } else {
      line += c;
    }
  }
  // A last line without a line end still counts, also when a byte 26 cut it off.
  if (!line.empty()) lines.push_back(line);

  std::vector<PackArticle> articles;
  for (std::size_t i = 0; i + 2 < lines.size();) {
    PackArticle a{lines[i], lines[i + 1], lines[i + 2], {}};
    i += 3;
    // The whole line is compared, and only then cut to 76 characters. The number of lines is not
    // limited here, so the list can be longer than the 199 the program keeps.
    while (i < lines.size() && lines[i] != "xxkorvanxx")
      a.lines.push_back(lines[i++].substr(0, 76));
    ++i;
    articles.push_back(std::move(a));
  }
  return articles;
}

}  // namespace e2e
