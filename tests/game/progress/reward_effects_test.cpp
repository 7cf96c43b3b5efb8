/*
 * Checks which score changes and button presses make a scene's behaviours put out a particle
 * effect, where the copy stands and how long it stays. A test loads templates and behaviours,
 * fires static Score calls or overlay signals, then counts live objects by template name. The
 * scene has to be loaded first, because only loaded behaviours are subscribed. The signals are
 * static and outlive a scene, so leaving one must also drop its subscriptions.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/overlay/gui_pause_button.h"
#include "game/play/score.h"
#include "game/progress/gui_button_animation.h"
#include "game/progress/points_animation.h"
#include "tests/game/overlay/overlay_fixture.h"

namespace {

using game::Score;

constexpr const char* kTemplates = R"("templates": [
    {"name": "PointsFx", "components": [{"type": "ParticleEffect"}]},
    {"name": "TimeFx", "components": [{"type": "ParticleEffect"}]},
    {"name": "PauseFx", "components": [{"type": "ParticleEffect"}]},
    {"name": "MuteFx", "components": [{"type": "ParticleEffect"}]}])";

// Position and rotation are away from zero, so a copy left at the origin would not pass for one
// placed at its behaviour.
constexpr const char* kEffects = R"(
    {"name": "Rewards", "position": [-3, 4, 0], "rotation": [0, 0, 30],
     "components": [{"type": "PointsAnimation", "particleAddPoints": "PointsFx", "particleAddTime": "TimeFx"}]},
    {"name": "ButtonFx", "position": [7, 4, 0],
     "components": [{"type": "GuiButtonAnimation", "particlePause": "PauseFx", "particleMute": "MuteFx"}]})";

class RewardEffectsTest : public testing_support::OverlayFixture {
 protected:
  void loadEffects() { load(std::string("{") + kTemplates + R"(, "objects": [)" + kEffects + "]}"); }
  /// Effect copies of that template still in the scene.
  int copies(const std::string& name) {
    // A copy keeps its template's name, which is what is matched here. One already marked for
    // destruction can still be in the list and is not counted.
    int n = 0;
    for (const auto& o : engine().objects())
      if (o->name() == name && !o->destroying()) ++n;
    return n;
  }
};

struct GainCase {
  const char* what;  ///< "points" or "time"
  int change;
  int pointsFx, timeFx;
};

class GainEffectTest : public RewardEffectsTest, public testing::WithParamInterface<GainCase> {};

TEST_P(GainEffectTest, OnlyGainsPlayAnEffect) {
  const GainCase c = GetParam();
  loadEffects();
  // Plain assignments, which play nothing themselves; the losses of 5 points and 1 second still
  // leave both values above zero.
  Score::Points = 20;
  Score::Time = 30;
  if (std::string(c.what) == "points")
    Score::AddPoints(c.change);
  else
    Score::AddTime(c.change);
  EXPECT_EQ(copies("PointsFx"), c.pointsFx);
  EXPECT_EQ(copies("TimeFx"), c.timeFx);
}

// The time cases pin the upper bound: a gain of 59 plays the effect, a gain of 60 does not.
INSTANTIATE_TEST_SUITE_P(Gains, GainEffectTest,
                         testing::Values(GainCase{"points", 10, 1, 0}, GainCase{"points", 1, 1, 0},
                                         GainCase{"points", -5, 0, 0}, GainCase{"time", 5, 0, 1},
                                         GainCase{"time", 1, 0, 1}, GainCase{"time", 59, 0, 1},
                                         GainCase{"time", 60, 0, 0}, GainCase{"time", -1, 0, 0}));

TEST_F(RewardEffectsTest, CopiesStandWhereTheBehaviourIsAndLeaveAfterTwoSeconds) {
  loadEffects();
  Score::AddPoints(5);
  Score::AddPoints(5);  // two gains in one frame: two copies at once
  ASSERT_EQ(copies("PointsFx"), 2);
  const engine::Object& copy = object("PointsFx");
  const engine::Object& rewards = object("Rewards");
  EXPECT_EQ(copy.parent(), nullptr);
  EXPECT_EQ(copy.transform().position(), rewards.transform().position());
  EXPECT_EQ(copy.transform().rotation(), rewards.transform().rotation());
  // The two steps straddle the two seconds: still there at 1.9, gone by 2.1.
  runFor(1.9f);
  EXPECT_EQ(copies("PointsFx"), 2);
  runFor(0.2f);
  EXPECT_EQ(copies("PointsFx"), 0);
}

TEST_F(RewardEffectsTest, EveryMutePressPlaysTheMuteEffect) {
  loadEffects();
  game::OverlaySignalsAccess::mute();
  game::OverlaySignalsAccess::mute();
  EXPECT_EQ(copies("MuteFx"), 2);
  EXPECT_EQ(copies("PauseFx"), 0);
}

class PauseEffectTest : public RewardEffectsTest, public testing::WithParamInterface<float> {};

TEST_P(PauseEffectTest, APausePressPlaysOnlyWhileTheGameIsPaused) {
  loadEffects();
  // Set by hand, as this scene has no cannon to switch it on a press.
  engine().time().timeScale = GetParam();
  game::OverlaySignalsAccess::pause();
  EXPECT_EQ(copies("PauseFx"), GetParam() < 0.01f ? 1 : 0);
}

// 0.5: a level played at half speed is running, not paused.
INSTANTIATE_TEST_SUITE_P(Scales, PauseEffectTest, testing::Values(1.0f, 0.5f, 0.001f));

// Which press plays depends on whether the cannon has switched the time scale yet.
TEST_F(RewardEffectsTest, WithTheCannonAfterItTheEffectMarksLeavingThePause) {
  // Object order decides who hears the press first. Here the effect does: on the first press it
  // still sees the game running, on the second still paused, so only the second plays.
  load(std::string("{") + kTemplates + R"(, "objects": [)" + kEffects + "," +
       testing_support::cannonObjects() + "]}");
  game::OverlaySignalsAccess::pause();
  EXPECT_EQ(copies("PauseFx"), 0);
  EXPECT_TRUE(game::GuiPauseButton::IsPause);
  game::OverlaySignalsAccess::pause();
  EXPECT_EQ(copies("PauseFx"), 1);
}

TEST_F(RewardEffectsTest, WithTheCannonBeforeItTheEffectMarksEnteringThePause) {
  // With the cannon first, the scale has already changed when the effect looks: paused on the
  // first press, running on the second, so the count stays at 1.
  load(std::string("{") + kTemplates + R"(, "objects": [)" + testing_support::cannonObjects() +
       "," + kEffects + "]}");
  game::OverlaySignalsAccess::pause();
  EXPECT_EQ(copies("PauseFx"), 1);
  game::OverlaySignalsAccess::pause();
  EXPECT_EQ(copies("PauseFx"), 1);
}

TEST_F(RewardEffectsTest, LeavingTheSceneUnsubscribes) {
  loadEffects();
  load(R"({"objects": []})");
  EXPECT_NO_THROW(Score::AddPoints(5));
  EXPECT_EQ(copies("PointsFx"), 0);
  // A subscription left behind would call into a behaviour that went with its scene.
  EXPECT_EQ(Score::OnScoreChanged.count(), 0u);
  EXPECT_EQ(game::GuiPauseButton::OnClickedPause.count(), 0u);
}

}  // namespace
