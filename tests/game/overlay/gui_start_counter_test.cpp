/*
 * Checks the countdown by running frames of one physics step and comparing what the counter shows,
 * plays and raises. StartCounter is static and only sets shared state; the GuiStartCounter in the
 * loaded scene moves it on, so a test loads its scene first, then starts the countdown, then
 * steps. The end is announced by OnStart, which the fixture counts in `started`.
 */
#include "game/overlay/gui_start_counter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/play/score.h"
#include "tests/game/overlay/overlay_fixture.h"

namespace {

using game::GuiStartCounter;
using testing_support::Counter;

constexpr const char* kScene = R"({"objects": [{"name": "Counter", "components": [
  {"type": "AudioSource"},
  {"type": "GuiStartCounter", "Zvuky": ["countdown_go", "countdown_beep"]}]}]})";

class StartCounterTest : public testing_support::OverlayFixture {
 protected:
  StartCounterTest() { startConnection = GuiStartCounter::OnStart.subscribe(handler()); }

  GuiStartCounter::StartAction handler() {
    return GuiStartCounter::StartAction::bind<&Counter::hit>(&started);
  }
  GuiStartCounter& counter() { return *object("Counter").getComponent<GuiStartCounter>(); }

  /// Runs physics steps and notes, as "STEP:what", every change of the numeral, every sound
  /// and every OnStart, counting steps from the StartCounter call.
  std::vector<std::string> timeline(int steps) {
    std::vector<std::string> out;
    // The text, sounds and calls so far are the baseline, so only what happens during these steps
    // is noted.
    std::string shown = counter().counterText();
    std::size_t heard = audio().played().size();
    int starts = started.calls;
    for (int i = 1; i <= steps; ++i) {
      step();
      const std::string at = std::to_string(i) + ":";
      if (counter().counterText() != shown) {
        shown = counter().counterText();
        out.push_back(at + "\"" + shown + "\"");
      }
      // Loops, so that several sounds or calls in one step are all noted. Within a step the notes
      // come in a fixed order, numeral, sounds, OnStart, which says nothing about the order in
      // which they really happened.
      for (; heard < audio().played().size(); ++heard) out.push_back(at + audio().played()[heard].clip);
      for (; starts < started.calls; ++starts) out.push_back(at + "OnStart");
    }
    return out;
  }

  Counter started;
  engine::Connection startConnection;
};

struct CountdownCase {
  int startTime;
  std::vector<std::string> expected;
  int endsAt;  ///< StartTime once finished
};

class CountdownTest : public StartCounterTest, public testing::WithParamInterface<CountdownCase> {};

// Steps are 76 physics steps apart: the fewest whose total (1.52 s) is more than 1.5 s.
TEST_P(CountdownTest, StepsComeInPhysicsStepsAndStartIsRaisedOnce) {
  load(kScene);
  GuiStartCounter::StartCounter(GetParam().startTime);
  // The run goes well past the longest case, which ends at step 305, so a second OnStart or a late
  // sound would show up as an extra entry.
  EXPECT_EQ(timeline(500), GetParam().expected);
  EXPECT_FALSE(GuiStartCounter::running());
  EXPECT_EQ(GuiStartCounter::StartTime, GetParam().endsAt);
}

// StartTime goes down by one per change: 0 shows "GO!", -1 clears the text and raises OnStart, and
// -2 is the finished state. From 3 there are four waits of 76 steps after the first step, so the
// end comes at 1 + 4 * 76 = 305. Starting at -1 skips the numerals and raises OnStart at once.
INSTANTIATE_TEST_SUITE_P(
    Starts, CountdownTest,
    testing::Values(
        CountdownCase{3,
                      {"1:\"3\"", "1:countdown_beep", "77:\"2\"", "77:countdown_beep", "153:\"1\"",
                       "153:countdown_beep", "229:\"GO!\"", "229:countdown_go", "305:\"\"",
                       "305:OnStart"},
                      -2},
        CountdownCase{0, {"1:\"GO!\"", "1:countdown_go", "77:\"\"", "77:OnStart"}, -2},
        CountdownCase{-1, {"1:OnStart"}, -2}));

TEST_F(StartCounterTest, EachNumeralSlidesInFromTheLeftAndStands) {
  load(kScene);
  GuiStartCounter::StartCounter(2);
  step();
  EXPECT_LE(counter().counterRect().x, -1000.0f) << "starts off-screen, pulling back first";
  step(30);  // 0.6 s
  EXPECT_EQ(counter().counterRect(), (engine::Rect{700, 300, 500, 500}));
  // 1 + 30 + 46 = 77, the step at which the second numeral appears.
  step(46);  // the next numeral jumps back to the left
  EXPECT_EQ(counter().counterText(), "1");
  EXPECT_LE(counter().counterRect().x, -1000.0f);
  EXPECT_EQ(counter().targetRect(), (engine::Rect{500, 750, 850, 100}))
      << "the target line slid in once, at start-up";
}

TEST_F(StartCounterTest, APauseSlowsTheCountdownAThousandfold) {
  load(kScene);
  GuiStartCounter::StartCounter(3);
  step();
  ASSERT_EQ(counter().counterText(), "3");
  engine().time().timeScale = 0.001f;
  frames(1400, 1.0f);  // 1400 s of real time: 1.4 s of game time
  EXPECT_EQ(counter().counterText(), "3");
  // Each frame adds 0.001 s of game time, so these bring the total to about 1.6 s, past the 1.5 s
  // a numeral stands.
  frames(200, 1.0f);
  EXPECT_EQ(counter().counterText(), "2");
}

TEST_F(StartCounterTest, ACallDuringTheCountdownRestartsIt) {
  load(kScene);
  GuiStartCounter::StartCounter(3);
  step(80);
  ASSERT_EQ(counter().counterText(), "2");
  // The new start replaces the old countdown: "GO!" comes with the next step instead of waiting
  // for "2" to run out, and OnStart is raised once, not once per start.
  GuiStartCounter::StartCounter(0);
  step();
  EXPECT_EQ(counter().counterText(), "GO!");
  step(76);
  EXPECT_EQ(started.calls, 1);
}

TEST_F(StartCounterTest, LeavingTheSceneStopsTheCountdown) {
  load(kScene);
  GuiStartCounter::StartCounter(3);
  step();
  load(R"({"objects": []})");
  // The running state is static and would outlive the scene, so the counter has to clear it on its
  // way out.
  EXPECT_FALSE(GuiStartCounter::running());
}

TEST_F(StartCounterTest, DrawsNothingBeforeTheCountdownThenTheNumeralAndTheTarget) {
  SKIP_WITHOUT_GUI();
  load(kScene);
  runFor(4);  // the target line's slide has long run
  EXPECT_TRUE(drawnTexts().empty());

  game::Score::PointsMinInLevel = 75;
  GuiStartCounter::StartCounter(3);
  step();
  EXPECT_EQ(drawnTexts(), (std::vector<std::string>{"3", "3", "Target is 75 Points !!!",
                                                    "Target is 75 Points !!!"}))
      << "each text twice: the back layer, then the front layer";

  game::Score::PointsMinInLevel = 0;  // rebuilt in every pass
  step();
  EXPECT_EQ(drawnCount("Target is 0 Points !!!"), 2);

  // Two steps have already run, so this passes step 305, where OnStart is raised and the drawing
  // stops.
  step(305);
  EXPECT_TRUE(drawnTexts().empty()) << "gone once OnStart is raised";
}

}  // namespace
