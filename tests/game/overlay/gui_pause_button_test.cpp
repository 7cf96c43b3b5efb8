/*
 * Checks the pause overlay by the requests it raises: the pause, menu and mute events each feed a
 * Counter, and pausing itself is left to whoever listens. The button tests load the scene, give
 * the buttons pictures, set the static IsShowing and run a frame before they click or touch. Other
 * tests cover the scaling shared by the overlay classes, the television check that keeps the
 * buttons away, the pause request on losing focus and the pause text, which follows the static
 * IsPause.
 */
#include "game/overlay/gui_pause_button.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/texture.h"
#include "game/overlay/gui_pause_text.h"
#include "game/select/utils.h"
#include "tests/game/overlay/overlay_fixture.h"

namespace {

using game::GuiPauseButton;
using testing_support::Counter;

constexpr const char* kScene = R"({"objects": [
  {"name": "Buttons", "components": [{"type": "GuiPauseButton"}]},
  {"name": "PauseText", "components": [{"type": "GuiPauseText"}]}]})";

class PauseControlsTest : public testing_support::OverlayFixture {
 protected:
  using Click = GuiPauseButton::ClickAction;
  PauseControlsTest() {
    connections.push_back(
        GuiPauseButton::OnClickedPause.subscribe(Click::bind<&Counter::hit>(&pause)));
    connections.push_back(
        GuiPauseButton::OnClickedMenu.subscribe(Click::bind<&Counter::hit>(&menu)));
    connections.push_back(
        GuiPauseButton::OnClickedMute.subscribe(Click::bind<&Counter::hit>(&mute)));
  }

  GuiPauseButton& buttons() { return *object("Buttons").getComponent<GuiPauseButton>(); }
  game::GuiPauseText& pauseText() { return *object("PauseText").getComponent<game::GuiPauseText>(); }
  /// Gives the buttons pictures, as the level scene does.
  void picture() {
    buttons().Pause = std::make_shared<const engine::Texture>("pause", "<svg/>", 128, 128);
    buttons().Menu = std::make_shared<const engine::Texture>("menu", "<svg/>", 128, 128);
    buttons().Mute = std::make_shared<const engine::Texture>("mute", "<svg/>", 128, 128);
  }
  // The loss is reported after beginFrame and before the frame runs, so the behaviours meet it in
  // that very frame.
  void loseFocus() {
    engine().input().beginFrame();
    engine().input().loseFocus();
    engine().frame(kFrame);
  }

  // Declared before `connections`: members are destroyed in reverse order, so the connections go
  // while the counters their handlers point to still exist.
  Counter pause, menu, mute;
  std::vector<engine::Connection> connections;
};

// --- screen scaling --------------------------------------------------------------------------

struct ScreenCase {
  int width, height;
  // Expected scale, each axis being the screen size over 1920x1080. For 2400x1080 that is 2400 /
  // 1920 = 1.25 across and 1080 / 1080 = 1 down, so the picture is stretched and gets no bars.
  float sx, sy;
};

class AutoResizeTest : public PauseControlsTest, public testing::WithParamInterface<ScreenCase> {};

TEST_P(AutoResizeTest, ScalesEachAxisOnItsOwnToTheWholeScreenAsItIsNow) {
  const ScreenCase c = GetParam();
  engine().platform().viewport = engine::Viewport::fit(c.width, c.height);
  // A pure scale: no offset, whatever the shape.
  const auto expected = engine::GuiMatrix::trs({0, 0, 0}, {c.sx, c.sy, 1});
  // Every overlay class goes through the one routine.
  for (auto resize : {&game::AutoResize, &game::CameraFade::AutoResize, &GuiPauseButton::AutoResize,
                      &game::GuiPauseText::AutoResize, &game::GuiStartCounter::AutoResize}) {
    // Cleared before each routine, so one that leaves the matrix alone cannot pass on the result
    // of the one before it. The arguments of `resize` are the design size; the real size comes
    // from the viewport set above.
    gui().setMatrix({});
    resize(1920, 1080);
    EXPECT_EQ(gui().matrix(), expected);
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, AutoResizeTest,
                         testing::Values(ScreenCase{1920, 1080, 1, 1},
                                         ScreenCase{960, 540, 0.5f, 0.5f},
                                         ScreenCase{2400, 1080, 1.25f, 1},
                                         // Far from 16:9 too: stretched to fill the screen.
                                         ScreenCase{800, 600, 800 / 1920.0f, 600 / 1080.0f},
                                         ScreenCase{640, 900, 640 / 1920.0f, 900 / 1080.0f},
                                         ScreenCase{3840, 1080, 2, 1}));

// --- the buttons ------------------------------------------------------------------------------

struct ClickCase {
  float x, y;  ///< screen pixel on a 960x540 screen
  int pause, menu, mute;
};

class ButtonHitTest : public PauseControlsTest, public testing::WithParamInterface<ClickCase> {};

// Hit-testing has to undo the scale used for drawing. Pixel (850, 60) on the half-size screen is
// (1700, 120) in design units, inside the menu button, which spans 1660 to 1788 there. The two
// misses sit just outside the row: y 80 is below its last line, 73, and x 760 is left of the mute
// button's 765.
TEST_P(ButtonHitTest, ButtonsReactWhereTheyAppearOnAScaledScreen) {
  SKIP_WITHOUT_GUI();
  engine().platform().viewport = engine::Viewport::fit(960, 540);
  load(kScene);
  picture();
  GuiPauseButton::IsShowing = true;
  frames(1);
  click(GetParam().x, GetParam().y);
  EXPECT_EQ(pause.calls, GetParam().pause);
  EXPECT_EQ(menu.calls, GetParam().menu);
  EXPECT_EQ(mute.calls, GetParam().mute);
}

// The row on a half-size screen: mute 765..829, menu 830..894, pause 895..958, from y 10 to 73.
INSTANTIATE_TEST_SUITE_P(Clicks, ButtonHitTest,
                         testing::Values(ClickCase{900, 20, 1, 0, 0}, ClickCase{850, 60, 0, 1, 0},
                                         ClickCase{770, 15, 0, 0, 1}, ClickCase{900, 80, 0, 0, 0},
                                         ClickCase{760, 20, 0, 0, 0}));

// A finger works as the mouse does: on the half-size screen the pause button is drawn over
// (895, 10, 64, 64), and a touch just inside its far corner presses it, one just below nothing.
TEST_F(PauseControlsTest, ATouchOnTheHalfSizePauseButtonPressesIt) {
  SKIP_WITHOUT_GUI();
  engine().platform().viewport = engine::Viewport::fit(960, 540);
  load(kScene);
  picture();
  GuiPauseButton::IsShowing = true;
  frames(1);
  // Stays empty when no command uses the pause picture, and an empty optional equals no rectangle,
  // so a button that was not drawn fails the comparison below.
  std::optional<engine::Rect> drawn;
  for (const auto& c : gui().drawList().commands)
    if (c.texture == buttons().Pause) drawn = c.rect;
  // In design units this is (1790, 20, 128, 128), halved on both axes.
  EXPECT_EQ(drawn, (engine::Rect{895, 10, 64, 64}));
  // Press and release go into separate frames, each opened by beginFrame, so the GUI sees the
  // finger down in one frame and up in the next.
  const auto touch = [&](int finger, float x, float y) {
    engine().input().beginFrame();
    engine().input().touchBegan(finger, x, y);
    engine().frame(kFrame);
    engine().input().beginFrame();
    engine().input().touchEnded(finger, x, y);
    engine().frame(kFrame);
  };
  // The button ends at y 10 + 64 = 74, so 76 misses it by two pixels. The second touch, at (957,
  // 72), is still inside, as the right edge is at 895 + 64 = 959.
  touch(1, 920, 76);
  EXPECT_EQ(pause.calls, 0);
  touch(2, 957, 72);
  EXPECT_EQ(pause.calls, 1);
}

TEST_F(PauseControlsTest, NoButtonBeforeTheyAreShown) {
  SKIP_WITHOUT_GUI();
  load(kScene);
  picture();
  frames(1);
  EXPECT_TRUE(gui().drawList().commands.empty());
  // On a 1920x1080 screen this point is inside the pause button's place, (1790, 20, 128, 128), so
  // a button that was merely invisible but still active would raise the event.
  click(1800, 50);
  EXPECT_EQ(pause.calls, 0);
}

TEST_F(PauseControlsTest, OnATelevisionTheButtonsNeverShow) {
  engine().platform().television = true;
  EXPECT_TRUE(game::Utils::IsAndroidTv());
  load(kScene);
  EXPECT_TRUE(buttons().television());
  // Asked only here, because the television checks above hold without any drawing and should run
  // in either case.
  if (!guiDraws()) GTEST_SKIP() << "drawing and clicks need the immediate-mode GUI";
  picture();
  GuiPauseButton::IsShowing = true;
  frames(1);
  EXPECT_TRUE(gui().drawList().commands.empty());
  click(1800, 50);
  EXPECT_EQ(pause.calls, 0);
}

TEST_F(PauseControlsTest, ElsewhereThanATelevisionTheButtonsAreOn) {
  EXPECT_FALSE(game::Utils::IsAndroidTv());
  load(kScene);
  EXPECT_FALSE(buttons().television());
}

TEST_F(PauseControlsTest, ADeviceThatCanBeAskedIsAskedEveryTime) {
  int asked = 0;
  bool answer = true;
  engine().platform().television = false;  // the device's answer counts, not the option
  engine().platform().askTelevision = [&] {
    ++asked;
    return answer;
  };
  EXPECT_TRUE(game::Utils::IsAndroidTv());
  answer = false;
  EXPECT_FALSE(game::Utils::IsAndroidTv());
  // Two questions for two calls: the answer is not cached, so a changed reply takes effect at the
  // next call.
  EXPECT_EQ(asked, 2);
  engine().platform().askTelevision = [&]() -> bool { throw std::runtime_error("no bridge"); };
  // A failing question reaches the caller as an exception and is not turned into "not a
  // television".
  EXPECT_THROW((void)game::Utils::IsAndroidTv(), std::runtime_error);
}

// --- focus loss and the pause text ------------------------------------------------------------

TEST_F(PauseControlsTest, LosingFocusDuringPlayPausesOnceAndNeverResumes) {
  load(kScene);
  loseFocus();
  EXPECT_EQ(pause.calls, 0) << "not while the overlay is hidden (loading screen)";

  GuiPauseButton::IsShowing = true;
  loseFocus();
  EXPECT_EQ(pause.calls, 1);
  // The request belongs to the moment focus is lost. Frames that run while the game stays
  // unfocused must not raise it again.
  frames(3);
  EXPECT_EQ(pause.calls, 1) << "once per loss of focus";

  // Set by hand because the counters only count and nothing in this scene acts on the request.
  GuiPauseButton::IsPause = true;  // what the cannon does on the pause request
  loseFocus();
  EXPECT_EQ(pause.calls, 1) << "a second loss while paused must not resume";
}

// A television hides the buttons, yet the component still has to watch the focus. Tying the focus
// check to the buttons being visible would lose this pause.
TEST_F(PauseControlsTest, LosingFocusPausesOnATelevisionToo) {
  engine().platform().television = true;
  load(kScene);
  GuiPauseButton::IsShowing = true;
  loseFocus();
  EXPECT_EQ(pause.calls, 1);
}

// The text takes the flag over while a frame runs, so showing() still gives the old state right
// after the flag changes, both on pausing and on resuming.
TEST_F(PauseControlsTest, ThePauseTextFollowsThePauseFlagOneFrameLate) {
  load(kScene);
  GuiPauseButton::IsPause = true;
  EXPECT_FALSE(pauseText().showing());
  frames(1);
  EXPECT_TRUE(pauseText().showing());
  GuiPauseButton::IsPause = false;
  frames(1);
  EXPECT_FALSE(pauseText().showing());
}

TEST_F(PauseControlsTest, ThePauseTextIsDrawnWhileShowing) {
  SKIP_WITHOUT_GUI();
  load(kScene);
  frames(1);
  EXPECT_EQ(drawnCount("Pause"), 0);
  GuiPauseButton::IsPause = true;
  frames(1);
  EXPECT_EQ(drawnCount("Pause"), 2) << "back layer and front layer";
}

}  // namespace
