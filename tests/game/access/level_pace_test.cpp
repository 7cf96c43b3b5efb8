#include "game/access/level_pace.h"

#include <gtest/gtest.h>

#include <string>

#include "game/overlay/gui_pause_button.h"
#include "game/play/rotate_cannon.h"
#include "game/play/score.h"
#include "game/progress/settings.h"
#include "tests/support/cannon_scene.h"
#include "tests/support/game_fixture.h"

namespace {

using game::ClockAssist;
using game::RotateCannon;
using game::Score;

class LevelPaceTest : public testing_support::GameFixture {
 protected:
  void choose(int gameSpeed, ClockAssist clock = ClockAssist::normal, bool aimLine = false) {
    game::SettingValues v = settings().Values();
    v.play.gameSpeed = gameSpeed;
    v.play.clock = clock;
    v.play.aimLine = aimLine;
    settings().Change(v);
  }
  void startLevel(int levelTime = 60, const std::string& blocks = "") {
    load(R"({"objects": [)" + testing_support::cannonObjects(levelTime) + blocks + "]}");
  }
  RotateCannon& cannon() { return *object("Cannon").getComponent<RotateCannon>(); }
  float timeScale() { return engine().time().timeScale; }
  void pausePress() { cannon().GuiPauseButton_OnClickedPause(); }
};

struct SpeedCase {
  int gameSpeed;
  float timeScale;
};

class SpeedTest : public LevelPaceTest, public testing::WithParamInterface<SpeedCase> {};

// The level runs at the speed from its start; a pause stops it as before, and a resume takes up
// the speed again: the one chosen on the pause screen. Leaving the level runs the menus at full
// speed.
TEST_P(SpeedTest, TheLevelRunsAtItsSpeedAndAResumeTakesTheSpeedChosenWhilePaused) {
  choose(GetParam().gameSpeed);
  startLevel();
  EXPECT_FLOAT_EQ(timeScale(), GetParam().timeScale);
  pausePress();
  EXPECT_FLOAT_EQ(timeScale(), RotateCannon::kTimeScalePaused);
  pausePress();
  EXPECT_FLOAT_EQ(timeScale(), GetParam().timeScale);

  pausePress();
  choose(50);
  EXPECT_FLOAT_EQ(timeScale(), RotateCannon::kTimeScalePaused) << "still paused";
  pausePress();
  EXPECT_FLOAT_EQ(timeScale(), 0.5f);
  EXPECT_FALSE(game::GuiPauseButton::IsPause);

  engine().destroy(object("Cannon"));
  frames(1);
  EXPECT_FLOAT_EQ(timeScale(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Speeds, SpeedTest,
                         testing::Values(SpeedCase{100, 1.0f}, SpeedCase{80, 0.8f},
                                         SpeedCase{60, 0.6f}, SpeedCase{50, 0.5f}));

// The clock still counts whole seconds, in game time: at half speed one goes in two seconds.
TEST_F(LevelPaceTest, AtHalfSpeedEachSecondOfTheClockLastsTwo) {
  choose(50);
  startLevel(60);
  cannon().GuiStartCounter_OnStart();
  runFor(10.5f);
  EXPECT_EQ(Score::Time, 55);
}

struct ClockCase {
  const char* name;
  ClockAssist clock;
  int levelSeconds, startSeconds;
};

class ClockTest : public LevelPaceTest, public testing::WithParamInterface<ClockCase> {};

TEST_P(ClockTest, TheClockStartsWithTheLevelsSecondsMadeLonger) {
  const ClockCase& c = GetParam();
  choose(100, c.clock);
  startLevel(c.levelSeconds);
  EXPECT_EQ(Score::Time, c.startSeconds);
  EXPECT_EQ(cannon().pace().untimed(), c.clock == ClockAssist::untimed);
  EXPECT_EQ(cannon().pace().assisted(), c.clock != ClockAssist::normal);
}

INSTANTIATE_TEST_SUITE_P(
    Clocks, ClockTest,
    testing::Values(ClockCase{"normal", ClockAssist::normal, 60, 60},
                    ClockCase{"halfAgain", ClockAssist::longer, 60, 90},
                    ClockCase{"halfAgainRoundsHalves", ClockAssist::longer, 35, 53},
                    ClockCase{"twice", ClockAssist::twice, 35, 70},
                    ClockCase{"untimedShowsTheLevelsSeconds", ClockAssist::untimed, 60, 60}),
    [](const auto& p) { return std::string(p.param.name); });

// Untimed: the clock stands still far past the level's time, a clock caught adds to it, and
// the level ends at the next tick once no candy is left.
TEST_F(LevelPaceTest, AnUntimedLevelGoesOnUntilTheCandyIsGone) {
  choose(100, ClockAssist::untimed);
  startLevel(5);
  cannon().GuiStartCounter_OnStart();
  runFor(30);
  EXPECT_EQ(Score::Time, 5);
  EXPECT_TRUE(cannon().state().allowStartGame) << "still playing";
  Score::AddTime(4);
  runFor(3);
  EXPECT_EQ(Score::Time, 9) << "a clock's seconds add to a clock that does not run";

  engine().destroy(object("FarAway"));  // the last candy
  runFor(1.5f);
  EXPECT_FALSE(cannon().state().allowStartGame) << "the level is over";
}

TEST_F(LevelPaceTest, ALevelCountsAsAssistedOnceAnAssistWasOnWhileItWasPlayed) {
  choose(100);
  startLevel();
  cannon().GuiStartCounter_OnStart();
  runFor(1);
  EXPECT_FALSE(cannon().pace().assisted());
  EXPECT_FALSE(game::playedWithAssist(engine()));

  choose(100, ClockAssist::normal, true);  // the aim line, turned on mid-level
  frames(1);
  choose(100);  // and off again
  frames(1);
  EXPECT_TRUE(cannon().pace().assisted());
  EXPECT_TRUE(game::playedWithAssist(engine()));
}

TEST_F(LevelPaceTest, AClockChangedMidLevelWaitsForTheNextLevel) {
  choose(100);
  startLevel(20);
  cannon().GuiStartCounter_OnStart();
  choose(100, ClockAssist::untimed);
  runFor(2.1f);
  EXPECT_EQ(Score::Time, 18) << "this level's clock runs on";
  EXPECT_FALSE(cannon().pace().assisted());
}

}  // namespace
