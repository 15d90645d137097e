// SPDX-License-Identifier: MIT
// artc: compiles the image assets (docs/asset-formats.md) into the C++ source that defines
// the built-in screens, banners, font box and logo glyphs, crunching four of the screens.
#include <cstdio>
#include <iostream>
#include <string>
#include <tuple>
#include <type_traits>

#include "platform/output_file.h"
#include "platform/printable.h"
#include "platform/standard_streams.h"
#include "resources/crunch_codec.h"
#include "resources/resources.h"
#include "tools/artc/asset_files.h"
#include "tools/artc/cpp_output.h"
#include "tools/artc/glyph_grid.h"
#include "tools/artc/layout_rules.h"

namespace {

// Builds one C++ source file from the asset directory, writing it only when no check has reported
// a problem. The free Run reads the command line and hands the options to a Compiler, whose own
// Run loads the images, crunches four of them and gathers the results in an ImagesSource. Layout
// violations and oversized streams are counted in errors_ and the work goes on, so one run can
// report several; an exception ends it at once. The exit status is 0 for success, 1 for bad assets
// or a failed write and 2 for a wrong command line.
template <typename T>
constexpr std::size_t kSize = std::tuple_size_v<std::remove_cvref_t<T>>;

// Each name is also the file's stem under banners/, and this order is the order of the banners in
// the ImagesSource.
constexpr const char* kBannerNames[] = {"editorials", "articles", "reviews", "interviews",
                                        "artwork"};

struct Options {
  std::string assets;
  std::string output;
  bool verbose = false;
};

void Usage(std::ostream& out) {
  out << "usage: artc --assets DIR --output FILE.cpp [--verbose]\n"
         "Compiles the screens, banners, font box and logo under DIR into FILE.cpp.\n"
         "  --verbose        print each crunched stream's encoded and padded size\n";
}

// Serves a single run: errors_ only grows, and the caller reads it after Run.
class Compiler {
 public:
  explicit Compiler(const Options& o) : options_(o) {}

  std::string Path(const std::string& relative) const { return options_.assets + "/" + relative; }

  // For images stored as plain cells, neither crunched nor checked against layout rules.
  std::vector<std::uint8_t> RawImage(const std::string& relative, int height) {
    return ReadKvs(Path(relative), {.height = height}).cells;
  }

  void Report(const std::string& where, const std::vector<Violation>& violations,
              const formats::KvsImage* source) {
    for (const Violation& v : violations) {
      // With a source, the message starts with the place of the violation's row in that file;
      // `where` is used only without one.
      std::cerr << (source ? source->Where(v.row) : where + ": ") << v.message << "\n";
      ++errors_;
    }
  }

  // Encodes one crunched screen, checks it and pads it to exactly `length` bytes.
  template <typename Check>
  std::vector<std::uint8_t> Crunched(const std::string& resource, const std::string& relative,
                                     std::size_t length, bool trimTails, std::uint8_t filler,
                                     Check check) {
    const formats::KvsImage source =
        ReadKvs(Path(relative), {.height = 25, .allowUnwritten = true});
    ScreenImage image{};
    // The source has been read with a height of 25, so its cells fit the fixed-size image.
    std::copy(source.cells.begin(), source.cells.end(), image.begin());
    RowWidths widths{};
    for (int r = 0; r < kScreenRows; ++r)
      widths[static_cast<std::size_t>(r)] =
          static_cast<std::uint8_t>(source.rowWidths[static_cast<std::size_t>(r)]);
    CrunchOptions crunch;
    crunch.anyBlankForeground = true;
    // The same flag goes to CheckDecodesLikeSource below, which then accepts unwritten blanks on
    // background 0. The encoder and the check must agree on it.
    if (trimTails) crunch.clearedAttribute = 0x00;
    std::vector<std::uint8_t> stream = CrunchScreen(image, widths, crunch);
    // Taken before padding changes the stream, because the messages give the unpadded size.
    const std::size_t encoded = stream.size();
    if (!PadCrunched(stream, length, filler)) {
      std::cerr << source.Where(0) << resource << " encodes to " << encoded << " bytes, "
                << encoded - length << " bytes over its fixed length of " << length << "\n";
      ++errors_;
      return std::vector<std::uint8_t>(length, kCrunchNoOp);
    }
    if (options_.verbose) {
      std::cout << "artc: " << resource << ": " << encoded << " bytes encoded, " << length - encoded
                << " bytes of padding\n";
    }
    // Decoding happens after padding, so the checks cover the filler bytes as well, exactly as
    // they will be compiled in.
    const DecodedScreen decoded = DecodeOverClearedScreen(stream);
    Report(resource, CheckDecodesLikeSource(decoded, source, trimTails), &source);
    Report(resource, check(decoded), &source);
    return stream;
  }

  ImagesSource Run() {
    ImagesSource out;
    out.arrays.push_back({"IntroScreen1", RawImage("screens/intro1.kvs", 25)});
    out.arrays.push_back({"IntroScreen2", RawImage("screens/intro2.kvs", 25)});
    // The length comes from the declared array's type, so changing that declaration changes the
    // size the stream must fit.
    out.arrays.push_back({"MainMenuScreen", Crunched("MainMenuScreen", "screens/main_menu.kvs",
                                                     kSize<decltype(MainMenuScreen)>, false,
                                                     kCrunchNewLine, CheckMainMenuLayout)});
    out.arrays.push_back(
        {"ReaderFrameScreen",
         Crunched("ReaderFrameScreen", "screens/reader_frame.kvs",
                  kSize<decltype(ReaderFrameScreen)>, false, kCrunchNoOp, CheckReaderFrameLayout)});
    out.arrays.push_back(
        {"EndScreen", Crunched("EndScreen", "screens/end_screen.kvs", kSize<decltype(EndScreen)>,
                               true, kCrunchNoOp, CheckEndScreenLayout)});
    out.arrays.push_back(
        {"HelpScreen", Crunched("HelpScreen", "screens/help.kvs", kSize<decltype(HelpScreen)>, true,
                                kCrunchNewLine, CheckHelpLayout)});
    // The height of 17 also covers rows 10 to 14, which CheckFontBoxLayout reads without a check
    // of its own.
    const formats::KvsImage box = ReadKvs(Path("font_box.kvs"), {.height = 17});
    Report("FontBoxTemplate", CheckFontBoxLayout(box), &box);
    out.fontBoxTemplate = box.cells;
    for (const char* name : kBannerNames) {
      out.banners.push_back(RawImage(std::string("banners/") + name + ".kvs", 12));
    }
    // Four by two cells of 8x16 pixels give eight glyphs, from a grid 32 pixels wide and 32 high.
    out.logoGlyphs =
        ParseGlyphGrid(Path("glyphs/logo.txt"), ReadTextFile(Path("glyphs/logo.txt")), 4, 2);
    return out;
  }

  int errors() const { return errors_; }

 private:
  Options options_;
  int errors_ = 0;
};

}  // namespace

int Run(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // A flag that comes last without its value fails this test and ends in the unknown-argument
    // branch with status 2.
    if (arg == "--assets" && i + 1 < argc) {
      options.assets = argv[++i];
    } else if (arg == "--output" && i + 1 < argc) {
      options.output = argv[++i];
    } else if (arg == "--verbose") {
      options.verbose = true;
    } else if (arg == "--help") {
      Usage(std::cout);
      return 0;
    } else {
      std::cerr << "artc: unknown argument " << arg << "\n";
      Usage(std::cerr);
      return 2;
    }
  }
  // Catches options that were left out and those given as an empty string.
  if (options.assets.empty() || options.output.empty()) {
    Usage(std::cerr);
    return 2;
  }
  try {
    Compiler compiler(options);
    const ImagesSource images = compiler.Run();
    // Tested before anything is written, so faulty assets leave an existing output file as it was.
    if (compiler.errors() > 0) {
      std::cerr << "artc: " << compiler.errors() << " problem(s) in the image assets\n";
      return 1;
    }
    // A failed write is thrown so that it takes the same path to status 1 as an unreadable asset.
    if (std::string why; !files::WriteFile(options.output, GenerateImagesSource(images), why))
      throw AssetError(Printable(options.output) + ": cannot write: " + why);
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    return 1;
  }
  return 0;
}

int main(int argc, char** argv) { return files::FinishStandardStreams(Run(argc, argv), "artc"); }
