// The overlay with a real cannon: the road of a level from its loading screen to play.
#include <gtest/gtest.h>

#include <string>

#include "game/overlay/camera_fade.h"
#include "game/overlay/gui_pause_button.h"
#include "game/overlay/gui_pause_text.h"
#include "game/overlay/gui_score.h"
#include "game/overlay/gui_start_counter.h"
#include "game/play/rotate_cannon.h"
#include "game/play/score.h"
#include "tests/game/overlay/overlay_fixture.h"

namespace {

using game::GuiPauseButton;
using game::GuiScore;
using game::GuiStartCounter;
using game::Score;

// The display starts before the cannon sets the level's clock: its label must still be right.
std::string levelScene() {
  // The Display stands first and the cannon's objects last, which gives the start order the test
  // needs. The text from cannonObjects is placed between a comma and the closing bracket, so it
  // must be a list of objects with no comma at its end.
  return R"({"objects": [
    {"name": "Display", "components": [{"type": "GuiScore"}]},
    {"name": "Fade", "components": [{"type": "CameraFade"}]},
    {"name": "Counter", "components": [{"type": "AudioSource"},
      {"type": "GuiStartCounter", "Zvuky": ["countdown_go", "countdown_beep"]}]},
    {"name": "Buttons", "components": [{"type": "GuiPauseButton"}]},
    {"name": "PauseText", "components": [{"type": "GuiPauseText"}]},
    )" + testing_support::cannonObjects(60, 50) + "]}";
}

class LevelOverlayTest : public testing_support::OverlayFixture {
 protected:
  game::RotateCannon& cannon() { return *object("Cannon").getComponent<game::RotateCannon>(); }
  GuiScore& display() { return *object("Display").getComponent<GuiScore>(); }
  game::CameraFade& fade() { return *object("Fade").getComponent<game::CameraFade>(); }
  // Runs frames until the condition holds and returns the seconds that took, 0 if it held already.
  // Running out of time returns about the full limit, so the caller has to check the result or the
  // state it waited for.
  template <class Pred>
  float until(Pred pred, float seconds) {
    int n = 0;
    while (!pred() && n < static_cast<int>(seconds / kFrame)) {
      frames(1);
      ++n;
    }
    return static_cast<float>(n) * kFrame;
  }
};

TEST_F(LevelOverlayTest, FromTheLoadingScreenThroughTheCountdownToPlay) {
  // A stale 0 here would show up in the label if the display kept the clock it read at its start.
  Score::Time = 0;  // what the last level left
  load(levelScene());
  EXPECT_FALSE(GuiScore::IsShowing);
  EXPECT_FALSE(GuiPauseButton::IsShowing);

  const float loading = until([&] { return !fade().loading(); }, 5);
  EXPECT_NEAR(loading, 3.0f, 0.05f);
  EXPECT_TRUE(GuiScore::IsShowing);
  EXPECT_TRUE(GuiPauseButton::IsShowing);
  EXPECT_TRUE(GuiStartCounter::running());
  frames(1);
  EXPECT_EQ(display().timeText(), "60 sec") << "the level's clock, from the first moment";

  const float countdown = until([&] { return cannon().state().allowStartGame; }, 8);
  // Four stages, 3, 2, 1 and GO!, of 76 steps each: 4 * 1.52 = 6.08 s.
  EXPECT_NEAR(countdown, 4 * 1.52f, 0.06f);
  EXPECT_FALSE(GuiStartCounter::running());
  EXPECT_EQ(display().timeText(), "60 sec") << "the clock waits for the countdown";

  // Long enough for one whole second of the clock, too short for two.
  runFor(1.2f);
  EXPECT_EQ(display().timeText(), "59 sec");
}

TEST_F(LevelOverlayTest, LosingFocusPausesTheLevelAndOnlyThePauseRequestResumesIt) {
  load(levelScene());
  // Loading and countdown take about 3 + 6.08 = 9.1 s, so 12 s is enough.
  until([&] { return cannon().state().allowStartGame; }, 12);

  engine().input().beginFrame();
  engine().input().loseFocus();
  engine().frame(kFrame);
  EXPECT_TRUE(GuiPauseButton::IsPause);
  EXPECT_FLOAT_EQ(engine().time().timeScale, 0.001f);
  frames(1);
  EXPECT_TRUE(object("PauseText").getComponent<game::GuiPauseText>()->showing());

  engine().input().beginFrame();
  engine().input().loseFocus();
  engine().frame(kFrame);
  EXPECT_TRUE(GuiPauseButton::IsPause) << "focus coming and going again does not resume";

  // The request switches the pause over and acts at once: flag and time scale are back before
  // another frame runs.
  game::OverlaySignalsAccess::pause();  // the pause button, pressed again
  EXPECT_FALSE(GuiPauseButton::IsPause);
  EXPECT_FLOAT_EQ(engine().time().timeScale, 1.0f);
}

}  // namespace
