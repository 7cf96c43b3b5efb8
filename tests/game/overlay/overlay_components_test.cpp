/*
 * Loads one scene that fills the authored fields of the overlay's behaviours and checks that the
 * values arrive in the components. The scene's keys equal the member names, odd spellings
 * included, so renaming a member on one side only makes this test fail. References are checked for
 * being set, styles by a value they must have brought along.
 */
#include "game/overlay/overlay_components.h"

#include <gtest/gtest.h>

#include "engine/assets/texture.h"
#include "game/overlay/camera_fade.h"
#include "game/overlay/gui_pause_button.h"
#include "game/overlay/gui_pause_text.h"
#include "game/overlay/gui_score.h"
#include "game/overlay/gui_start_counter.h"
#include "game/progress/gui_button_animation.h"
#include "game/progress/points_animation.h"
#include "tests/game/overlay/overlay_fixture.h"

namespace {

class OverlayComponentsTest : public testing_support::OverlayFixture {};

// Every authored field of the overlay reads from a scene, as the level template writes them.
TEST_F(OverlayComponentsTest, EveryOverlayBehaviourLoadsWithItsAuthoredFields) {
  // The particle fields refer to the template "Fx" by name, so the template is declared in the
  // same document.
  load(R"({"templates": [{"name": "Fx", "components": [{"type": "ParticleEffect"}]}],
    "objects": [
    {"name": "Fade", "components": [{"type": "CameraFade",
      "LoadingTexture": "loading_band", "BackBroundTexture": "loading_background"}]},
    {"name": "Counter", "components": [{"type": "AudioSource"}, {"type": "GuiStartCounter",
      "StyleStartCounterZ1": "level/CounterZ1", "StyleStartCounterZ0": "level/CounterZ0",
      "StyleTargetCounterZ1": "level/TargetZ1", "StyleTargetCounterZ0": {"fontSize": 50},
      "Zvuky": ["countdown_go", "countdown_beep"]}]},
    {"name": "Display", "components": [{"type": "GuiScore", "Points": "candy_score",
      "TimeTexture": "candy_time", "ScoreStyleZ0": "level/ScoreZ0", "ScoreStyleZ1": "level/ScoreZ1"}]},
    {"name": "Buttons", "components": [{"type": "GuiPauseButton", "myGUISkin": "pause_buttons",
      "Mute": "sparkle", "Menu": "sparkle", "Pause": "sparkle"}]},
    {"name": "PauseText", "components": [{"type": "GuiPauseText",
      "StyleStartCounterZ1": "level/PauseZ1", "StyleStartCounterZ0": "level/PauseZ0"}]},
    {"name": "Rewards", "components": [{"type": "PointsAnimation",
      "particleAddPoints": "Fx", "particleAddTime": "Fx"}]},
    {"name": "ButtonFx", "components": [{"type": "GuiButtonAnimation",
      "particlePause": "Fx", "particleMute": "Fx"}]}]})");

  const auto& fade = *object("Fade").getComponent<game::CameraFade>();
  // Stops the test on a missing texture, since the next line dereferences one.
  ASSERT_TRUE(fade.LoadingTexture && fade.BackBroundTexture);
  EXPECT_EQ(fade.LoadingTexture->name(), "loading_band");

  const auto& counter = *object("Counter").getComponent<game::GuiStartCounter>();
  // The scene gives only the style's name, so 300 can come only from the resource
  // "level/CounterZ0" having been found and read.
  EXPECT_EQ(counter.StyleStartCounterZ0.fontSize, 300);
  // Colour channels run from 0 to 1, so the byte values 210 and 63 are divided by 255.
  EXPECT_EQ(counter.StyleStartCounterZ1.normal.textColor, (engine::Color{1, 210.0f / 255, 63.0f / 255, 1}));
  // This style is written inline in the scene as an object, while its neighbours are named
  // resources; a style field accepts both forms.
  EXPECT_EQ(counter.StyleTargetCounterZ0.fontSize, 50);
  EXPECT_EQ(counter.Zvuky.size(), 2u);

  const auto& display = *object("Display").getComponent<game::GuiScore>();
  EXPECT_TRUE(display.Points && display.TimeTexture);
  EXPECT_EQ(display.ScoreStyleZ1.fontSize, 64);

  const auto& buttons = *object("Buttons").getComponent<game::GuiPauseButton>();
  // The three pictures name the same texture, so this shows that each field is filled, not which
  // picture went where.
  EXPECT_TRUE(buttons.myGUISkin && buttons.Mute && buttons.Menu && buttons.Pause);

  EXPECT_EQ(object("PauseText").getComponent<game::GuiPauseText>()->StyleStartCounterZ0.fontSize, 200);
  const auto& rewards = *object("Rewards").getComponent<game::PointsAnimation>();
  EXPECT_TRUE(rewards.particleAddPoints && rewards.particleAddTime);
  const auto& buttonFx = *object("ButtonFx").getComponent<game::GuiButtonAnimation>();
  EXPECT_TRUE(buttonFx.particlePause && buttonFx.particleMute);
}

}  // namespace
