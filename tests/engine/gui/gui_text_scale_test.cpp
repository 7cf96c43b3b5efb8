// The GUI's text scale: what labels, buttons and layout controls draw and measure at a larger
// text size, and that the scale 1 draws exactly what the styles say.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/draw/frame.h"
#include "engine/draw/text_fit.h"
#include "tests/engine/gui/gui_fixture.h"

namespace engine::test {
namespace {

GuiStyle style(float fontSize, bool shrink = false) {
  GuiStyle s = GuiSkin::defaults().label;
  s.fontSize = fontSize;
  s.shrinkToFit = shrink;
  return s;
}

class GuiTextScale : public GuiFixture {
 protected:
  /// The text commands one frame of a label, a button and a layout label draws.
  std::vector<DrawCommand> texts(float scale) {
    gui.setTextScale(scale);
    frame();
    std::vector<DrawCommand> out;
    for (const DrawCommand& c : drawn())
      if (c.kind == DrawCommand::Kind::Text) out.push_back(c);
    return out;
  }

  void SetUp() override {
    probe("screen", [](Gui& g) {
      g.label({0, 0, 400, 200}, "Score", style(40));
      g.button({0, 200, 400, 200}, "Play", style(40, true));
      g.beginArea({0, 400, 1000, 300});
      g.layoutLabel("Laid out", style(40));
      g.endArea();
      g.label({0, 700, 400, 50}, "Short box", style(40));
      g.label({0, 800, 400, 50}, "Two\nlines", style(40));
    });
  }
};

TEST_F(GuiTextScale, LabelsButtonsAndLayoutGrowButABoxHoldsALine) {
  const std::vector<DrawCommand> plain = texts(1);
  const std::vector<DrawCommand> grown = texts(1.5f);
  ASSERT_EQ(plain.size(), 5u);
  ASSERT_EQ(grown.size(), 5u);
  EXPECT_FLOAT_EQ(grown[0].fontPixels, 60);               // the label
  EXPECT_FLOAT_EQ(grown[1].fontPixels, 60);               // the button
  EXPECT_FLOAT_EQ(grown[2].fontPixels, 60);               // the layout label...
  EXPECT_GT(grown[2].rect.height, plain[2].rect.height);  // ...measured at its new size
  EXPECT_GT(grown[2].rect.width, plain[2].rect.width);
  // A line grows only as far as its box is high (50 / 1.17), never below its own size...
  EXPECT_NEAR(grown[3].fontPixels, 50 / kLineHeight, 1e-3);
  // ...while text of more lines than one grows whole.
  EXPECT_FLOAT_EQ(grown[4].fontPixels, 60);
  // A shrinking text may still shrink to half its own size, not half the grown one.
  EXPECT_FLOAT_EQ(grown[1].minFontPixels, 20);
  EXPECT_FLOAT_EQ(grown[0].minFontPixels, 0);
  // The boxes stay where they were.
  EXPECT_EQ(grown[0].rect, plain[0].rect);
  EXPECT_EQ(grown[1].rect, plain[1].rect);
}

TEST_F(GuiTextScale, ScaleOneDrawsWhatTheStylesSay) {
  const std::vector<DrawCommand> before = texts(1);
  texts(1.5f);
  const std::vector<DrawCommand> after = texts(1);
  ASSERT_EQ(before.size(), after.size());
  for (std::size_t i = 0; i < before.size(); ++i) {
    EXPECT_FLOAT_EQ(after[i].fontPixels, 40) << i;
    EXPECT_FLOAT_EQ(after[i].minFontPixels, 0) << i;
    EXPECT_EQ(after[i].rect, before[i].rect) << i;
  }
  EXPECT_FLOAT_EQ(gui.textScale(), 1);
  gui.setTextScale(0);  // nonsense keeps the text as the styles say
  EXPECT_FLOAT_EQ(gui.textScale(), 1);
}

TEST_F(GuiFixture, FillRectDrawsInCallOrderInsideAndOutsideLayouts) {
  probe("band", [](Gui& g) {
    g.fillRect({0, 0, 100, 20}, {0, 0, 0, 1});
    g.beginArea({0, 0, 500, 500});
    g.layoutLabel("over", style(20));
    g.fillRect({0, 50, 100, 20}, {1, 0, 0, 0.5f});
    g.endArea();
  });
  frame();
  ASSERT_EQ(drawn().size(), 3u);
  EXPECT_EQ(drawn()[0].kind, DrawCommand::Kind::FillRect);
  EXPECT_EQ(drawn()[0].rect, (Rect{0, 0, 100, 20}));
  EXPECT_EQ(drawn()[1].kind, DrawCommand::Kind::Text);
  EXPECT_EQ(drawn()[2].kind, DrawCommand::Kind::FillRect);
  EXPECT_FLOAT_EQ(drawn()[2].color.a, 0.5f);
}

}  // namespace
}  // namespace engine::test
