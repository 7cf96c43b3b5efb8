/*
 * Checks how the high contrast and text size options reach what is drawn. The first test asks
 * ContrastLook::emphasisFor() directly, as a table of cases; the others run a game, where play()
 * changes the settings and the next frame carries them to the scene drawing, the GUI and the
 * widget canvas. The HUD tests load a scene with one GuiScore and read the GUI's draw list and the
 * display's layout, so the display has to be shown by shown() before there is anything to measure.
 */
#include "game/access/contrast_look.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gui/gui.h"
#include "engine/render/scene_drawing.h"
#include "engine/widgets/widget_canvas.h"
#include "game/overlay/gui_score.h"
#include "game/play/score.h"
#include "tests/game/overlay/overlay_fixture.h"

namespace {

using engine::DrawCommand;
using game::ContrastLook;
using game::GuiScore;
using game::PlayOptions;

TEST(ContrastLookEmphasis, OnlyHighContrastAsksForItAndOnlyALevelIsShaded) {
  struct Case {
    const char* name;
    bool highContrast;
    bool inLevel;
    bool outlines, shade;
  };
  for (const Case& k : std::vector<Case>{{"off in a level", false, true, false, false},
                                         {"off in a menu", false, false, false, false},
                                         {"on in a level", true, true, true, true},
                                         {"on in a menu", true, false, true, false}}) {
    SCOPED_TRACE(k.name);
    PlayOptions options;
    options.highContrast = k.highContrast;
    options.textSize = 150;  // has no part in it
    const engine::SceneDrawing::Emphasis e = ContrastLook::emphasisFor(options, k.inLevel);
    EXPECT_EQ(!e.outlineTags.empty(), k.outlines);
    EXPECT_EQ(e.shade.a > 0, k.shade);
    if (k.outlines) {
      // Vectors compare element by element, so the order of the two tags counts too.
      EXPECT_EQ(e.outlineTags, (std::vector<std::string>{"Candy", "CandyEnemy"}));
    }
    // Compares the whole value with a default one, which also covers a field the lines above do
    // not look at.
    if (!k.highContrast) {
      EXPECT_EQ(e, engine::SceneDrawing::Emphasis{});
    }
  }
}

class ContrastLookTest : public testing_support::OverlayFixture {
 protected:
  // Replaces the play options as a whole: an option the caller does not name falls back to its
  // default, while the rest of the settings are read first and kept.
  void play(PlayOptions options) {
    game::SettingValues values = settings().Values();
    values.play = options;
    settings().Change(values);
  }
  engine::SceneDrawing& drawing() { return *engine().module<engine::SceneDrawing>(); }
};

TEST_F(ContrastLookTest, TheOptionsReachTheDrawingEveryFrameAndGoAgainWhenOff) {
  // The scene has no objects, yet the emphasis expected further down is the one for a level.
  loadAs("Level7", R"({"objects": []})");
  EXPECT_FLOAT_EQ(gui().textScale(), 1);
  EXPECT_EQ(drawing().emphasis(), engine::SceneDrawing::Emphasis{});

  play({.textSize = 150, .highContrast = true});
  frames(1);
  // A text size of 150 is a percentage: 150 / 100 gives the scale 1.5, and the GUI and the widget
  // canvas must agree on it.
  EXPECT_FLOAT_EQ(gui().textScale(), 1.5f);
  EXPECT_FLOAT_EQ(engine().module<engine::WidgetCanvas>()->textScale(), 1.5f);
  EXPECT_EQ(drawing().emphasis(), ContrastLook::emphasisFor(settings().Values().play, true));

  play({});
  frames(1);
  EXPECT_FLOAT_EQ(gui().textScale(), 1);
  EXPECT_FLOAT_EQ(engine().module<engine::WidgetCanvas>()->textScale(), 1);
  EXPECT_EQ(drawing().emphasis(), engine::SceneDrawing::Emphasis{});
}

constexpr const char* kScore =
    R"({"objects": [{"name": "Display", "components": [{"type": "GuiScore"}]}]})";

class HudBandTest : public ContrastLookTest {
 protected:
  /// Shows the display, lets it slide in and returns one frame's commands.
  std::vector<DrawCommand> shown() {
    // The flag and the time are static, so they are set here for each call and do not depend on
    // what an earlier test left.
    GuiScore::IsShowing = true;
    game::Score::Time = 60;
    runFor(2.5f);
    // Returned by value, so a caller's list stays as it was when later frames draw anew.
    return gui().drawList().commands;
  }
  GuiScore& display() { return *object("Display").getComponent<GuiScore>(); }
};

TEST_F(HudBandTest, HighContrastPutsASolidBandUnderTheLabels) {
  SKIP_WITHOUT_GUI();
  for (const bool on : {false, true}) {
    SCOPED_TRACE(on ? "on" : "off");
    // Set before the scene is loaded, so the display has the option from its first frame on.
    play({.highContrast = on});
    loadAs("Level1", kScore);
    const std::vector<DrawCommand> drawn = shown();
    ASSERT_FALSE(drawn.empty());
    int bands = 0;
    for (const DrawCommand& c : drawn) bands += c.kind == DrawCommand::Kind::FillRect ? 1 : 0;
    EXPECT_EQ(bands, on ? 1 : 0);
    if (!on) continue;
    // The band first, solid, from the screen's top left; every label stands on it.
    ASSERT_EQ(drawn.front().kind, DrawCommand::Kind::FillRect);
    const engine::Rect band = drawn.front().rect;
    EXPECT_FLOAT_EQ(drawn.front().color.a, 1);
    EXPECT_FLOAT_EQ(band.x, 0);
    EXPECT_FLOAT_EQ(band.y, 0);
    for (const DrawCommand& c : drawn) {
      if (c.kind != DrawCommand::Kind::Text) continue;
      // Up and down, the middle of the label has to lie within the band; sideways only the x of
      // its rectangle is compared, not its far end.
      const float middle = c.rect.y + c.rect.height / 2;
      EXPECT_GT(middle, band.y) << c.text;
      EXPECT_LT(middle, band.y + band.height) << c.text;
      EXPECT_GT(c.rect.x, band.x) << c.text;
      EXPECT_LT(c.rect.x, band.x + band.width) << c.text;
    }
  }
}

TEST_F(HudBandTest, LargerTextSpacesTheRowsAndKeepsTheNameToItsRoom) {
  SKIP_WITHOUT_GUI();
  loadAs("Level1", kScore);
  // Called for its effect alone: the layout is measured once the display has slid in.
  shown();
  const GuiScore::Layout plain = display().layout();
  EXPECT_FLOAT_EQ(plain.time.y - plain.score.y, 70);
  for (const DrawCommand& c : gui().drawList().commands) EXPECT_FALSE(c.shrinkToFit) << c.text;

  play({.textSize = 150});
  frames(1);
  const GuiScore::Layout grown = display().layout();
  // 70 between the rows times 1.5 is 105. The score row is the fixed point, so the rows below it
  // move and it does not.
  EXPECT_FLOAT_EQ(grown.time.y - grown.score.y, 105);
  EXPECT_EQ(grown.score, plain.score);
  int names = 0;
  for (const DrawCommand& c : gui().drawList().commands) {
    if (c.text != display().levelText()) continue;
    ++names;
    EXPECT_TRUE(c.shrinkToFit);
    EXPECT_GT(c.fontPixels, 0);
  }
  // The level's name is in the draw list twice, and both commands must be allowed to shrink. The
  // count also fails the test if no command matched, when the loop would have checked nothing.
  EXPECT_EQ(names, 2);

  play({});
  frames(1);
  EXPECT_EQ(display().layout(), plain);  // back as it was
}

}  // namespace
