/*
 * Tests the score display: the number that counts to a new total, the flash that goes with it, the
 * slide onto the screen and the clock's label. The tests plant values straight into the static
 * Score fields and then make a change through AddPoints or AddTime, which is what the display
 * reacts to. Time is moved by frames for the count and by physics steps of 0.02 s for the slide.
 * The scene must be loaded before a change is made.
 */
#include "game/overlay/gui_score.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/play/score.h"
#include "tests/game/overlay/overlay_fixture.h"

namespace {

using game::GuiScore;
using game::Score;

constexpr const char* kScene =
    R"({"objects": [{"name": "Display", "components": [{"type": "GuiScore"}]}]})";
constexpr engine::Rect kOffScreen{-1000, 5, 450, 128};

class GuiScoreTest : public testing_support::OverlayFixture {
 protected:
  GuiScore& display() { return *object("Display").getComponent<GuiScore>(); }
  // Reads the number off the text as drawn, so it is the running count and not Score::Points.
  int shown() { return std::stoi(display().scoreText()); }
};

struct CountCase {
  int from;
  int change;
  int at300ms;  ///< the count three fifths of the way
};

class ScoreCountTest : public GuiScoreTest, public testing::WithParamInterface<CountCase> {};

TEST_P(ScoreCountTest, CountsToTheNewTotalInHalfASecondWithAFlashFadingToWhite) {
  const CountCase c = GetParam();
  load(kScene);
  // Written directly to set the starting number; the count and flash begin with the AddPoints call
  // after it.
  Score::Points = c.from;
  Score::AddPoints(c.change);
  const int total = c.from + c.change;
  const int dir = c.change > 0 ? 1 : -1;

  frames(1);
  // One frame is 1/30 of the half second, so the bound of 1/20 plus one for rounding leaves a
  // little room. For a change of 100 that is at most 6, with about 3 expected.
  EXPECT_LE(std::abs(shown() - c.from), std::abs(c.change) / 20 + 1);
  EXPECT_LE(display().flash(), 0.05f) << "the flash starts at full green";
  int last = shown();
  for (int i = 1; i < 18; ++i) {
    frames(1);
    // Multiplying by the direction lets one check serve both ways: the count may stand still but
    // never turn back.
    EXPECT_GE((shown() - last) * dir, 0) << "frame " << i;
    last = shown();
  }
  // Eighteen frames are 0.3 s, or 0.6 of the way: 20 - 5 * 0.6 = 17, and 3 - 10 * 0.6 = -3, which
  // also takes the count through zero.
  EXPECT_EQ(shown(), c.at300ms);
  EXPECT_NEAR(display().flash(), 0.6f, 0.02f);

  runFor(0.25f);
  EXPECT_EQ(display().scoreText(), std::to_string(total));
  EXPECT_EQ(display().flash(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Changes, ScoreCountTest,
                         testing::Values(CountCase{10, 5, 13}, CountCase{20, -5, 17},
                                         CountCase{0, 100, 60}, CountCase{3, -10, -3}));

TEST_F(GuiScoreTest, ASecondChangeCountsOnFromTheTotalBeforeIt) {
  load(kScene);
  Score::Points = 10;
  Score::AddPoints(5);
  // 0.2 s of 0.5 s is 0.4 of the way, so 10 + 5 * 0.4 = 12. The next change then starts from 15,
  // not 12.
  runFor(0.2f);
  ASSERT_EQ(display().scoreText(), "12");
  Score::AddPoints(5);
  frames(1);
  EXPECT_EQ(display().scoreText(), "15") << "from the previous total, not from the number shown";
  EXPECT_LE(display().flash(), 0.05f) << "the flash starts over";
  runFor(0.5f);
  EXPECT_EQ(display().scoreText(), "20");
}

TEST_F(GuiScoreTest, SlidesInOneSecondOfGameTimeAfterItIsShown) {
  load(kScene);
  runFor(2);
  EXPECT_EQ(display().layout().score, kOffScreen) << "the timer waits for IsShowing";
  EXPECT_FALSE(tweens().isTweening(object("Display")));

  GuiScore::IsShowing = true;
  step(50);  // 1.0 s: the timer must drop below 0, which takes one step more
  EXPECT_FALSE(tweens().isTweening(object("Display")));
  EXPECT_EQ(display().layout().score, kOffScreen);
  step();
  EXPECT_TRUE(tweens().isTweening(object("Display")));
  step(55);
  const GuiScore::Layout expected{
      {90, 20, 128, 128}, {88, 10, 128, 128}, {490, 20, 128, 128}, {488, 10, 128, 128},
      {90, 90, 450, 128}, {88, 80, 450, 128}, {5, 10, 64, 64},     {5, 80, 64, 64}};
  EXPECT_EQ(display().layout(), expected);
}

TEST_F(GuiScoreTest, AScoreChangeDuringTheSlideFreezesTheDisplayWhereItIs) {
  load(kScene);
  GuiScore::IsShowing = true;
  // 51 steps for the delay, then 20 more of 0.02 s each.
  step(71);  // 0.4 s into the slide
  const float x = display().layout().score.x;
  ASSERT_GT(x, -1000.0f);
  ASSERT_LT(x, 90.0f);
  Score::AddPoints(1);
  runFor(2);
  EXPECT_EQ(display().layout().score.x, x);
  EXPECT_EQ(display().scoreText(), "1");
}

TEST_F(GuiScoreTest, HidesWhenTheClockRunsOut) {
  load(kScene);
  GuiScore::IsShowing = true;
  Score::Time = 1;
  Score::AddTime(-1);
  EXPECT_FALSE(object("Display").activeSelf());
}

// The clock's label reads the level's clock from the first moment, not a fixed 100 seconds.
TEST_F(GuiScoreTest, TheTimeLabelShowsTheClockFromTheStart) {
  Score::Time = 30;
  load(kScene);
  EXPECT_EQ(display().timeText(), "30 sec");

  // A direct write tells nobody, so the label needs a step to pick it up. The AddTime calls below
  // show at once, without one.
  Score::Time = 42;  // a level set up after the display started
  GuiScore::IsShowing = true;
  step();
  EXPECT_EQ(display().timeText(), "42 sec");

  Score::AddTime(-1);
  EXPECT_EQ(display().timeText(), "41 sec");
  Score::AddTime(5);
  EXPECT_EQ(display().timeText(), "46 sec");
}

TEST_F(GuiScoreTest, DrawsNothingUntilShownThenTwoLayersWithTheFlashOnTheFront) {
  SKIP_WITHOUT_GUI();
  load(kScene);
  runFor(0.5f);
  EXPECT_TRUE(drawnTexts().empty());

  GuiScore::IsShowing = true;
  Score::Time = 60;
  Score::Points = 10;
  Score::AddPoints(5);
  frames(1);
  const auto texts = drawnTexts();
  ASSERT_EQ(texts.size(), 6u);
  EXPECT_EQ(texts[2], "Test");
  EXPECT_EQ(texts[4], "60 sec");
  // Texts come in pairs, back layer then front layer, so the odd ones are the front. The index
  // moves on only for text commands, because && stops before i++ on any other kind.
  auto frontColours = [&] {
    std::vector<engine::Color> out;
    int i = 0;
    for (const auto& c : gui().drawList().commands)
      if (c.kind == engine::DrawCommand::Kind::Text && i++ % 2 == 1) out.push_back(c.color);
    return out;
  };
  for (const engine::Color& c : frontColours()) {
    EXPECT_LE(c.r, 0.05f);
    EXPECT_EQ(c.g, 1.0f);
    EXPECT_LE(c.b, 0.05f);
  }
  runFor(0.6f);
  for (const engine::Color& c : frontColours()) EXPECT_EQ(c, (engine::Color{1, 1, 1, 1}));
}

}  // namespace
