// SPDX-License-Identifier: MIT
// The graphics outputs against a model of a terminal with sixel and kitty graphics: what they
// send draws the renderer's picture pixel for pixel at whole scales (sixel colours to the
// percent the protocol carries), nothing is sent while nothing changes, and a small change
// sends a small part.
#include <gtest/gtest.h>

#include <vector>

#include "graphics_model.h"
#include "host/terminal/kitty_output.h"
#include "host/terminal/sixel_output.h"
#include "platform/machine.h"
#include "render/frame_renderer.h"
#include "resources/resources.h"

namespace terminal {
namespace {

void Show(pc::VgaAdapter& vga, const ScreenImage& image) {
  for (int cell = 0; cell < render::kColumns * render::kRows; ++cell)
    vga.SetCell(cell, image[static_cast<std::size_t>(cell) * 2],
                image[static_cast<std::size_t>(cell) * 2 + 1]);
}

struct Terminal {
  int columns, rows, cellWidth, cellHeight;
};

class GraphicsOutputTest : public testing::TestWithParam<OutputKind> {
 protected:
  pc::Machine machine;
  pc::VgaAdapter& vga = machine.vga();
  std::unique_ptr<OutputPath> output = MakeOutputPath({GetParam(), ColourMode::TrueColour}, false);
  std::unique_ptr<GraphicsModel> model;
  Terminal terminal{};
  std::string out;
  std::int64_t frame = 0;

  bool sixel() const { return GetParam() == OutputKind::Sixel; }
  const PixelLayout& Layout() const {
    return sixel() ? static_cast<SixelOutput&>(*output).layout()
                   : static_cast<KittyOutput&>(*output).layout();
  }

  void Open(const Terminal& t) {
    terminal = t;
    model = std::make_unique<GraphicsModel>(t.columns, t.rows, t.cellWidth, t.cellHeight);
    output->Layout({{t.columns, t.rows}, {t.cellWidth, t.cellHeight}});
  }
  void Send() {
    out.clear();
    output->Encode(vga, ++frame, true, out);
    ASSERT_TRUE(model->Apply(out)) << model->error();
    EXPECT_FALSE(model->inSynchronizedUpdate());
  }
  // The colour a frame pixel shows through the protocol.
  std::uint32_t Shown(std::uint32_t rgb) const {
    if (!sixel()) return rgb;
    const auto level = [](std::uint32_t v) {
      return GraphicsModel::PercentLevel(static_cast<int>((v * 100 + 127) / 255));
    };
    return std::uint32_t{level(rgb >> 16)} << 16 | std::uint32_t{level((rgb >> 8) & 255)} << 8 |
           level(rgb & 255);
  }
  // The model's canvas is the renderer's frame, each frame pixel under the centre of the
  // picture pixel (at whole scales: an n x n block for each), and nothing else is drawn.
  void ExpectShowsTheFrame() {
    std::vector<std::uint32_t> pixels(render::kFramePixels);
    render::RenderFrame(vga, pc::VideoTiming::FrameStart(frame), pixels.data());
    const PixelLayout& l = Layout();
    const int left = l.column * l.cell.width, top = l.row * l.cell.height;
    int wrong = 0;
    for (int y = 0; y < l.height; ++y)
      for (int x = 0; x < l.width; ++x) {
        const int fx = (2 * x + 1) * render::kFrameWidth / (2 * l.width);
        const int fy = (2 * y + 1) * render::kFrameHeight / (2 * l.height);
        wrong += model->Pixel(left + x, top + y) !=
                 Shown(pixels[static_cast<std::size_t>(fy * render::kFrameWidth + fx)]);
      }
    EXPECT_EQ(wrong, 0) << "pixels wrong of " << l.width << "x" << l.height;
    const Terminal& t = terminal;
    if (left + l.width < t.columns * t.cellWidth) {
      EXPECT_EQ(model->Pixel(left + l.width, top), GraphicsModel::kNothing) << "right";
    }
    if (top + l.height < t.rows * t.cellHeight) {
      EXPECT_EQ(model->Pixel(left, top + l.height), GraphicsModel::kNothing) << "below";
    }
  }
};

TEST_P(GraphicsOutputTest, DrawsTheRenderersPictureAtEveryScale) {
  struct Case {
    Terminal terminal;
    int scale;
  };
  // xterm's 6x13 cells, a 10x20 one large enough for twice the size, the least room for
  // 1x, and a terminal too small for it.
  const Case cases[] = {
      {{130, 40, 6, 13}, 1}, {{160, 45, 10, 20}, 2}, {{120, 33, 6, 13}, 1}, {{80, 25, 8, 16}, 0}};
  Show(vga, IntroScreen1);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.terminal.columns << "x" << c.terminal.rows << " of "
                                    << c.terminal.cellWidth << "x" << c.terminal.cellHeight);
    Open(c.terminal);
    output->Erase(out);
    Send();
    EXPECT_EQ(Layout().scale, c.scale);
    ExpectShowsTheFrame();
  }
}

TEST_P(GraphicsOutputTest, SendsNothingWhileNothingChangesAndLittleForALittleChange) {
  Open({130, 40, 6, 13});
  Show(vga, IntroScreen1);
  Send();
  const std::size_t full = out.size();
  const int commands = model->commands();
  Send();
  EXPECT_EQ(out, "");
  // One cell: one or two tiles, or one band.
  vga.SetCell(12 * 80 + 40, 'Z', 0x1E);
  Send();
  ExpectShowsTheFrame();
  EXPECT_LE(model->commands() - commands, 2);
  EXPECT_LT(out.size() * 20, full) << out.size() << " bytes of " << full;
}

TEST_P(GraphicsOutputTest, APaletteStepSendsOnlyWhereTheColourShows) {
  Open({130, 40, 6, 13});
  Show(vga, IntroScreen1);
  // A colour the screen does not use, on a few cells only, as the menus' pulse recolours
  // one entry.
  int unused = 15;
  for (bool used = true; used && unused > 0; --unused) {
    used = false;
    for (int cell = 0; cell < 2000; ++cell)
      used = used || (vga.CellAttr(cell) & 15) == unused || (vga.CellAttr(cell) >> 4) == unused;
    if (!used) break;
  }
  for (int cell = 5 * 80 + 30; cell < 5 * 80 + 40; ++cell)
    vga.SetCell(cell, 'x', static_cast<std::uint8_t>(unused));
  Send();
  const int commands = model->commands();
  const std::size_t full = out.size();
  vga.dac().entries[vga.attributes().DacIndex(unused)] = {20, 10, 30};
  Send();
  ExpectShowsTheFrame();
  EXPECT_LE(model->commands() - commands, sixel() ? 1 : 4);
  EXPECT_LT(out.size() * 10, full);
}

TEST_P(GraphicsOutputTest, AfterAnEraseEverythingIsSentAgain) {
  Open({130, 40, 6, 13});
  Show(vga, IntroScreen2);
  Send();
  const std::size_t full = out.size();
  std::string erase;
  output->Erase(erase);
  ASSERT_TRUE(model->Apply(erase)) << model->error();
  if (!sixel()) {
    EXPECT_EQ(model->images(), 0);
  }
  Send();
  EXPECT_EQ(out.size(), full);
  ExpectShowsTheFrame();
}

TEST_P(GraphicsOutputTest, BlinkingTextAndTheCursorChangeThePictureByThemselves) {
  Open({130, 40, 6, 13});
  vga.SetCursorShape(0x20, 0);  // hidden
  Send();
  EXPECT_EQ(output->NextOwnChange(frame), -1);
  vga.SetCell(0, 'B', 0x8F);
  Send();
  EXPECT_EQ(output->NextOwnChange(frame), 16);
  vga.SetCursorShape(14, 15);
  Send();
  EXPECT_EQ(output->NextOwnChange(frame), 8);
  // In the off phase the blinking cell shows its background.
  frame = 16 - 1;
  Send();
  ExpectShowsTheFrame();
}

std::string KindName(const testing::TestParamInfo<OutputKind>& kind) {
  return kind.param == OutputKind::Sixel ? "Sixel" : "Kitty";
}

INSTANTIATE_TEST_SUITE_P(BothProtocols, GraphicsOutputTest,
                         testing::Values(OutputKind::Sixel, OutputKind::Kitty), KindName);

TEST(KittyOutput, TheTerminalModelAnswersTheStartQuery) {
  // The kitty graphics query among the start queries, to the model: its answer chooses kitty.
  const std::size_t start = kStartQueries.find("\x1b_G");
  const std::size_t end = kStartQueries.find("\x1b\\", start) + 2;
  GraphicsModel model(80, 25, 10, 20);
  ASSERT_TRUE(model.Apply(kStartQueries.substr(start, end - start))) << model.error();
  KeyDecoder decoder(25'000);
  std::vector<InputEvent> events;
  decoder.Feed(model.answers() + "\x1b[?62c", 0, events);
  TerminalAnswers answers;
  for (const InputEvent& event : events) answers.Take(event);
  EXPECT_TRUE(answers.kittyGraphics);
  EXPECT_EQ(ChooseOutput(host::TerminalOutput::Automatic, answers, true, nullptr, nullptr, 0).kind,
            OutputKind::Kitty);
}

TEST(PixelLayout, TheLargestWholeScaleThatFitsElseShrunkCentredOnCells) {
  struct Case {
    TerminalGeometry geometry;
    bool lastRowFree;
    int width, height, column, row;
  };
  const Case cases[] = {
      {{{130, 40}, {6, 13}}, true, 720, 400, 5, 4},
      {{{130, 40}, {6, 13}, 700, 520}, true, 700, 388, 6, 4},  // the largest sixel image
      {{{240, 62}, {6, 13}}, false, 1440, 800, 0, 0},
      {{{240, 62}, {6, 13}}, true, 720, 400, 60, 15},  // 2x would reach the last row
      {{{80, 25}, {8, 16}}, false, 640, 355, 0, 1},
      {{{80, 25}, {0, 0}}, false, 720, 400, 4, 2},  // a cell of unknown size: 10x20
      // Huge terminals get the largest picture, 8 times the frame, centred.
      {{{1600, 450}, {10, 20}}, false, 5760, 3200, 512, 145},
      {{{65535, 65535}, {64, 128}}, false, 5760, 3200, 32722, 32755},
      {{{65535, 65535}, {0, 0}}, true, 5760, 3200, 32479, 32687},
  };
  for (const Case& c : cases) {
    const PixelLayout l = LayOutPicture(c.geometry, c.lastRowFree);
    EXPECT_EQ(l.width, c.width) << c.geometry.size.columns << "x" << c.geometry.size.rows;
    EXPECT_EQ(l.height, c.height) << c.geometry.size.columns << "x" << c.geometry.size.rows;
    EXPECT_EQ(l.column, c.column) << c.geometry.size.columns << "x" << c.geometry.size.rows;
    EXPECT_EQ(l.row, c.row) << c.geometry.size.columns << "x" << c.geometry.size.rows;
  }
}

}  // namespace
}  // namespace terminal
