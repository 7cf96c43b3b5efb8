/*
 * Pins down what an award or a clock change does to the score's static fields, and which events it
 * raises in what order. A test writes the starting state straight into those fields, then calls
 * AddPoints or AddTime. Where events matter, a ScoreWatcher built beforehand turns each into text
 * such as changed(50,5), total first and change second, and the test compares that record. Setup
 * that raises events of its own has to run before the watcher exists, or it would show up in the
 * record.
 */
#include "game/play/score.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <stdexcept>
#include <vector>

#include "tests/support/game_fixture.h"

namespace {

using game::Score;
using testing_support::EventLog;

/// Listens to all four score events and writes what they delivered, in order.
struct ScoreWatcher {
  EventLog log;
  void changed(int t, int d) { log.add("changed", t, d); }
  void complied(int t, int d) { log.add("complied", t, d); }
  void timeChanged(int t, int d) { log.add("time", t, d); }
  void zero(int t, int d) { log.add("zero", t, d); }

  // The handlers are bound to this very object, so a watcher must stay where it was built while it
  // is subscribed: a copy would leave the events writing to the original.
  ScoreWatcher() {
    connections.push_back(
        Score::OnScoreChanged.subscribe(Score::Action::bind<&ScoreWatcher::changed>(this)));
    connections.push_back(
        Score::OnScoreComplied.subscribe(Score::Action::bind<&ScoreWatcher::complied>(this)));
    connections.push_back(
        Score::OnTimeChanged.subscribe(Score::Action::bind<&ScoreWatcher::timeChanged>(this)));
    connections.push_back(
        Score::OnTimeZero.subscribe(Score::Action::bind<&ScoreWatcher::zero>(this)));
  }
  std::vector<engine::Connection> connections;
};

class ScoreTest : public testing_support::GameFixture {
 protected:
  void addCandy(const char* tag = "Candy") { engine().createObject("block").setTag(tag); }
};

// One row: the state before the awards, the awards in order, the events expected from all of them
// together, and the state after. The starting points are written directly, so they raise no event
// and do not touch the best score.
struct AwardCase {
  const char* name;
  int target, points, best;
  bool armed;
  std::vector<int> awards;
  std::vector<std::string> events;
  int finalPoints, finalBest;
};

class ScoreAwards : public ScoreTest, public ::testing::WithParamInterface<AwardCase> {};

TEST_P(ScoreAwards, RaiseTheRightEventsInOrder) {
  const AwardCase& c = GetParam();
  Score::PointsMinInLevel = c.target;
  Score::Points = c.points;
  Score::BestScore = c.best;
  // The pair adds up to zero, so the row's starting points still hold: 45 goes to 44 and back to
  // 45. An armed row has to start below its target, because from 50 of 50 the second call would
  // already use up the announcement.
  if (c.armed) {  // an award that leaves the score below the target arms the announcement
    Score::AddPoints(-1);
    Score::AddPoints(1);
  }
  ScoreWatcher w;
  for (int a : c.awards) Score::AddPoints(a);
  EXPECT_EQ(w.log.entries, c.events);
  EXPECT_EQ(Score::Points, c.finalPoints);
  EXPECT_EQ(Score::BestScore, c.finalBest);
}

// With a target of 50, 45 + 5 announces at 50 and the next 5 stays quiet. 55 - 10 = 45 arms again,
// so 45 + 5 announces; its best ends at 50, not 55, since only scores reached by an award count
// towards it. A fresh run going from 0 to 20 over a target of 10 was never below it after an
// award, so nothing is announced.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScoreAwards,
    ::testing::Values(
        AwardCase{"ReachingTheTargetExactly", 50, 45, 0, true, {5, 5},
                  {"changed(50,5)", "complied(50,5)", "changed(55,5)"}, 55, 55},
        AwardCase{"DroppingBelowRearms", 50, 55, 0, false, {-10, 5},
                  {"changed(45,-10)", "changed(50,5)", "complied(50,5)"}, 50, 50},
        AwardCase{"FirstAwardOfAFreshRunAboveTargetStaysQuiet", 10, 0, 0, false, {20},
                  {"changed(20,20)"}, 20, 20},
        AwardCase{"BestScoreTieChangesNothing", 100, 55, 60, false, {5}, {"changed(60,5)"}, 60,
                  60},
        AwardCase{"BestScoreRaisedPastTheOldBest", 100, 55, 60, false, {6}, {"changed(61,6)"},
                  61, 61},
        AwardCase{"NegativeScoreIsNotClamped", 50, 0, 0, false, {-15},
                  {"changed(-15,-15)"}, -15, 0}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(ScoreTest, TargetReachedAtEquality) {
  Score::PointsMinInLevel = 50;
  Score::Points = 50;
  EXPECT_TRUE(Score::Levelcomplied());
  Score::Points = 49;
  EXPECT_FALSE(Score::Levelcomplied());
}

struct ClockCase {
  const char* name;
  int time;
  bool candyLeft;
  int count;
  std::vector<std::string> events;
  int finalTime;
};

class ScoreClock : public ScoreTest, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(ScoreClock, TicksClampAndEndTheLevel) {
  const ClockCase& c = GetParam();
  if (c.candyLeft) addCandy();
  // The enemy is there in every row, so the rows without candy also prove that it does not keep
  // the level going.
  addCandy("CandyEnemy");  // never counts as a block left
  Score::Time = c.time;
  ScoreWatcher w;
  Score::AddTime(c.count);
  EXPECT_EQ(w.log.entries, c.events);
  EXPECT_EQ(Score::Time, c.finalTime);
}

// The zero event comes before the time event and carries the clamped time with a change of 0. 2 -
// 5 is held at 0, yet the time event still reports -5. With no candy left the level ends at 29 and
// the clock keeps that value; when the time runs out in the same call, both reasons raise the
// event, hence two.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScoreClock,
    ::testing::Values(
        ClockCase{"LastSecond", 1, true, -1, {"zero(0,0)", "time(0,-1)"}, 0},
        ClockCase{"ClampsAtZeroButReportsTheAskedChange", 2, true, -5,
                  {"zero(0,0)", "time(0,-5)"}, 0},
        ClockCase{"NoCandyLeftEndsEarly", 30, false, -1, {"zero(29,0)", "time(29,-1)"}, 29},
        ClockCase{"NoCandyAtZeroRaisesZeroTwice", 1, false, -1,
                  {"zero(0,0)", "zero(0,0)", "time(0,-1)"}, 0},
        ClockCase{"AddedSeconds", 10, true, 5, {"time(15,5)"}, 15},
        ClockCase{"AtZeroEveryCallRaisesZero", 0, true, 0, {"zero(0,0)", "time(0,0)"}, 0}),
    [](const auto& p) { return std::string(p.param.name); });

struct SumCase {
  const char* name;
  bool clock;  // AddTime, else AddPoints
  int start, count;
  int total;
};

class ScoreSums : public ScoreTest, public ::testing::WithParamInterface<SumCase> {};

// A scene file may set any int as an award, a bonus or the level's time; the sums hold at the
// ends of the range instead of wrapping round (which is undefined, and would flip the sign).
TEST_P(ScoreSums, HoldAtTheEndsOfTheRange) {
  const SumCase& c = GetParam();
  // With a block left, running out of candy plays no part in the clock rows.
  addCandy();
  if (c.clock) {
    Score::Time = c.start;
    Score::AddTime(c.count);
    EXPECT_EQ(Score::Time, c.total);
  } else {
    Score::Points = c.start;
    // Starting the best level with the points makes the expected best the larger of start and
    // total, so a falling score must leave it alone.
    Score::BestScore = c.start;
    Score::AddPoints(c.count);
    EXPECT_EQ(Score::Points, c.total);
    EXPECT_EQ(Score::BestScore, std::max(c.start, c.total));
  }
}

// INT_MAX + INT_MIN is -1, which fits, so it must come out exact and not be held at an end. The
// clock has a second limit: INT_MIN + INT_MAX is also -1, but a time below zero ends at 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScoreSums,
    ::testing::Values(SumCase{"PointsWithinTheRange", false, 100, 5, 105},
                      SumCase{"PointsPastTheTop", false, INT_MAX - 5, 10, INT_MAX},
                      SumCase{"PointsTopPlusTop", false, INT_MAX, INT_MAX, INT_MAX},
                      SumCase{"PointsUpToTheTopExactly", false, INT_MAX - 5, 5, INT_MAX},
                      SumCase{"PointsPastTheBottom", false, INT_MIN + 5, -10, INT_MIN},
                      SumCase{"PointsTopPlusBottom", false, INT_MAX, INT_MIN, -1},
                      SumCase{"TimeWithinTheRange", true, 10, 5, 15},
                      SumCase{"TimePastTheTop", true, INT_MAX - 1, INT_MAX, INT_MAX},
                      SumCase{"TimePastTheBottomEndsAtZero", true, INT_MIN, -1, 0},
                      SumCase{"TimeBonusOnTheBottom", true, INT_MIN, INT_MAX, 0}),
    [](const auto& p) { return std::string(p.param.name); });

// The time only falls from 10 to 9, so the zero event can come from nothing but the missing candy:
// a switched-off block counts as gone.
TEST_F(ScoreTest, InactiveCandyDoesNotCountAsLeft) {
  engine::Object& block = engine().createObject("block");
  block.setTag("Candy");
  block.setActive(false);
  Score::Time = 10;
  ScoreWatcher w;
  Score::AddTime(-1);
  EXPECT_EQ(w.log.entries, (std::vector<std::string>{"zero(9,0)", "time(9,-1)"}));
}

struct Thrower {
  void fail(int, int) { throw std::runtime_error("handler broke"); }
};

TEST_F(ScoreTest, FailingHandlerIsLoggedAndTheOthersStillRun) {
  Score::PointsMinInLevel = 50;
  Score::Points = 40;
  Score::AddPoints(-1);  // arm
  Score::AddPoints(1);
  Thrower t;
  const engine::Connection changed =
      Score::OnScoreChanged.subscribe(Score::Action::bind<&Thrower::fail>(&t));
  const engine::Connection complied =
      Score::OnScoreComplied.subscribe(Score::Action::bind<&Thrower::fail>(&t));
  ScoreWatcher w;  // subscribed after the thrower
  // Arming is done by now, so the lines counted below come from the two awards alone: two failed
  // changed handlers and one failed complied handler.
  engine().log().clear();
  Score::AddPoints(20);
  Score::AddPoints(5);  // the target was announced once; a later award must not repeat it
  Score::OnScoreChanged.unsubscribe(Score::Action::bind<&Thrower::fail>(&t));
  Score::OnScoreComplied.unsubscribe(Score::Action::bind<&Thrower::fail>(&t));

  EXPECT_EQ(Score::Points, 65);
  EXPECT_EQ(Score::BestScore, 65);
  EXPECT_EQ(w.log.entries,
            (std::vector<std::string>{"changed(60,20)", "complied(60,20)", "changed(65,5)"}));
  ASSERT_EQ(logLines().size(), 3u) << "one line per failed handler";
  for (const auto& line : logLines()) EXPECT_NE(line.find("handler broke"), std::string::npos);
  // The announcement is used up even though one of its handlers threw.
  EXPECT_FALSE(Score::armed());
}

TEST_F(ScoreTest, FailingTimeHandlerKeepsTheNewTime) {
  // The block keeps the zero event out, so the single log line belongs to the failing time
  // handler, and 10 - 3 = 7 must stand despite it.
  addCandy();
  Score::Time = 10;
  Thrower t;
  const engine::Connection failing =
      Score::OnTimeChanged.subscribe(Score::Action::bind<&Thrower::fail>(&t));
  Score::AddTime(-3);
  Score::OnTimeChanged.unsubscribe(Score::Action::bind<&Thrower::fail>(&t));
  EXPECT_EQ(Score::Time, 7);
  EXPECT_EQ(logLines().size(), 1u);
}

}  // namespace
