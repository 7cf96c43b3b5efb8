// When the player fires with the play options that change it: the cool-down, fire on release,
// and the one switch's long hold, through a real cannon.
#include "game/access/fire_gate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/render/animator.h"
#include "game/overlay/gui_pause_button.h"
#include "game/play/rotate_cannon.h"
#include "game/progress/play_options.h"
#include "tests/support/cannon_scene.h"
#include "tests/support/game_fixture.h"

namespace {

using game::PlayOptions;
using game::SwitchMode;

class FireGateTest : public testing_support::GameFixture {
 protected:
  void play(const PlayOptions& options) {
    game::SettingValues v = settings().Values();
    v.play = options;
    settings().Change(v);
    // Every shot misses: the only block lies far off.
    load(R"({"objects": [
      {"name": "Cam", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
      )" +
         testing_support::cannonObjects() + "]}");
    object("Cannon").getComponent<game::RotateCannon>()->GuiStartCounter_OnStart();
    game::GuiPauseButton::IsShowing = true;  // play is on: the pause key counts
    step();
  }
  /// One frame, with Space going down or up first when asked; counts the shots it starts.
  void step(int down = 0) {
    engine::Input& in = engine().input();
    in.beginFrame();
    if (down > 0) in.keyDown(engine::Key::Space);
    if (down < 0) in.keyUp(engine::Key::Space);
    engine().frame(kFrame);
    const int run = object("Player").getComponent<engine::Animator>()->getInteger("Run");
    if (run == 1 && lastRun != 1) ++shots;
    lastRun = run;
  }
  void wait(int frames) {
    for (int i = 0; i < frames; ++i) step();
  }
  /// Space held for `frames` frames, then let go.
  void hold(int frames) {
    step(1);
    wait(frames - 1);
    step(-1);
  }
  int shots = 0;
  int lastRun = 0;
};

PlayOptions coolDown(int ms) {
  PlayOptions o;
  o.coolDownMs = ms;
  return o;
}

struct CoolCase {
  int coolDownMs;
  int gapFrames;  // between the two presses' downs
  int shots;
};

class CoolDown : public FireGateTest, public ::testing::WithParamInterface<CoolCase> {};

TEST_P(CoolDown, ASecondPressInsideTheCoolDownIsIgnored) {
  const CoolCase& c = GetParam();
  play(coolDown(c.coolDownMs));
  hold(2);
  wait(c.gapFrames - 2);
  hold(2);
  wait(30);
  EXPECT_EQ(shots, c.shots);
}

INSTANTIATE_TEST_SUITE_P(Presses, CoolDown,
                         ::testing::Values(CoolCase{0, 6, 2},     // 100 ms apart, none
                                           CoolCase{300, 6, 1},   // inside 300 ms
                                           CoolCase{300, 24, 2},  // 400 ms apart
                                           CoolCase{50, 6, 2}));

TEST_F(FireGateTest, TheCoolDownRunsInRealTimeWhateverTheGameSpeed) {
  play(coolDown(300));
  engine().time().timeScale = 0.5f;  // half speed: 400 ms of real time are 200 ms of game time
  hold(2);
  wait(22);
  hold(2);
  wait(30);
  EXPECT_EQ(shots, 2);
}

TEST_F(FireGateTest, ABounceWhileHeldDoesNotKeepTheHeldSpaceFiring) {
  // Without a cool-down a held Space fires again each time the cannon is ready; a press the
  // cool-down ignores does not get to do that.
  play(coolDown(300));
  hold(2);
  wait(4);
  hold(150);  // the bounce, then held for 2.5 s
  EXPECT_EQ(shots, 1);
  play(coolDown(0));
  shots = 0;
  hold(150);
  EXPECT_GE(shots, 2) << "as ever: a held Space fires whenever the cannon is ready";
}

TEST_F(FireGateTest, OnReleaseAHeldPressFiresNothingUntilItIsLetGoAndThenOnce) {
  PlayOptions o;
  o.fireOnRelease = true;
  play(o);
  step(1);
  wait(150);
  EXPECT_EQ(shots, 0) << "held 2.5 s, not let go";
  step(-1);
  wait(30);
  EXPECT_EQ(shots, 1);
  hold(3);
  wait(10);
  EXPECT_EQ(shots, 2) << "each release a shot";
}

TEST_F(FireGateTest, OnReleaseTheCoolDownCountsFromTheLastRelease) {
  PlayOptions o;
  o.fireOnRelease = true;
  o.coolDownMs = 300;
  play(o);
  hold(3);
  hold(3);  // let go again 4 frames later
  wait(30);
  EXPECT_EQ(shots, 1);
}

TEST_F(FireGateTest, WithOneSwitchALongHoldPausesAndItsReleaseFiresNothing) {
  PlayOptions o;
  o.switchMode = SwitchMode::one;
  o.fireOnRelease = true;
  play(o);
  step(1);
  wait(130);  // past two seconds
  EXPECT_TRUE(game::GuiPauseButton::IsPause);
  step(-1);
  wait(10);
  EXPECT_EQ(shots, 0);
  EXPECT_TRUE(game::GuiPauseButton::IsPause) << "the release pressed nothing on the pause screen";
  // Fire on press: the press has fired, and the hold still pauses.
  o.fireOnRelease = false;
  play(o);
  shots = 0;
  step(1);
  wait(130);
  step(-1);
  EXPECT_EQ(shots, 1);
  EXPECT_TRUE(game::GuiPauseButton::IsPause);
}

TEST_F(FireGateTest, WithASwitchAHeldSpaceFiresOncePerPress) {
  PlayOptions o;
  o.switchMode = SwitchMode::two;
  play(o);
  hold(100);
  EXPECT_EQ(shots, 1);
}

TEST(FireGateOptions, OnlyTheOptionsThatChangeFiringTakeItOver) {
  PlayOptions o;
  EXPECT_FALSE(game::FireGate::takesOver(o));
  o.gameSpeed = 50;
  o.aimLine = true;
  EXPECT_FALSE(game::FireGate::takesOver(o));
  EXPECT_TRUE(game::FireGate::takesOver(coolDown(100)));
  o.fireOnRelease = true;
  EXPECT_TRUE(game::FireGate::takesOver(o));
}

}  // namespace
