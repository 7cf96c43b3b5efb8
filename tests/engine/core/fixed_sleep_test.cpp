// Behaviours that sleep through the physics steps: skipped while asleep, and back in their own
// place among the others when woken, whenever in the step that happens.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/engine/core/engine_fixture.h"

namespace engine::test {
namespace {

class FixedSleep : public EngineFixture {
 protected:
  // Spawning in the order A, B, C sets the order the expected journals rely on. The step uses up
  // the start hooks and take() empties the journal, so a test begins with three running
  // behaviours.
  FixedSleep() {
    for (const char* name : {"A", "B", "C"}) spawn(name);
    step();  // set-up and a first step
    take();
  }

  /// The fixed-step calls of one step, in order.
  Journal fixedCalls() {
    // The same frame also journals the update hooks, so only entries ending in ".fixed" are kept.
    step();
    Journal calls;
    for (const std::string& entry : take())
      if (entry.ends_with(".fixed")) calls.push_back(entry);
    return calls;
  }

  // The lookup result is dereferenced unchecked, so the name must belong to an object that still
  // exists.
  Recorder& rec(const std::string& name) { return recorder(*engine.findByName(name)); }
};

TEST_F(FixedSleep, ASleeperIsSkippedUntilWokenThenRunsInItsOwnPlace) {
  rec("B").sleepFixedUpdate();
  EXPECT_TRUE(rec("B").fixedUpdateAsleep());
  EXPECT_EQ(fixedCalls(), (Journal{"A.fixed", "C.fixed"}));
  EXPECT_EQ(fixedCalls(), (Journal{"A.fixed", "C.fixed"}));
  rec("A").sleepFixedUpdate();
  rec("B").wakeFixedUpdate();
  // B was woken last but still comes before C: waking restores the old place and does not append
  // at the end.
  EXPECT_EQ(fixedCalls(), (Journal{"B.fixed", "C.fixed"}));
  rec("A").wakeFixedUpdate();
  rec("A").wakeFixedUpdate();  // waking an awake behaviour changes nothing
  EXPECT_EQ(fixedCalls(), (Journal{"A.fixed", "B.fixed", "C.fixed"}));
}

TEST_F(FixedSleep, FallingAsleepDuringItsOwnStepTakesEffectFromTheNext) {
  // The recorder journals the call before it runs this action, so B.fixed still appears in the
  // step in which B falls asleep.
  rec("B").on("fixed", [](Recorder& r) { r.sleepFixedUpdate(); });
  EXPECT_EQ(fixedCalls(), (Journal{"A.fixed", "B.fixed", "C.fixed"}));
  EXPECT_EQ(fixedCalls(), (Journal{"A.fixed", "C.fixed"}));
}

struct WakeCase {
  const char* label;
  const char* waker;   // whose fixed step wakes B
  bool sleptThisStep;  // B fell asleep earlier in the same step
  Journal thisStep;
  Journal nextStep;
};

// GoogleTest finds this by argument-dependent lookup and prints the label instead of the raw bytes
// of the struct.
void PrintTo(const WakeCase& c, std::ostream* os) { *os << c.label; }

class WokenMidStep : public FixedSleep, public ::testing::WithParamInterface<WakeCase> {};

TEST_P(WokenMidStep, RunsThisStepOnlyIfItsTurnIsStillToCome) {
  const WakeCase& c = GetParam();
  // B is either put to sleep during its own turn in the step under test, or is already asleep when
  // that step begins.
  if (c.sleptThisStep)
    rec("B").on("fixed", [](Recorder& r) { r.sleepFixedUpdate(); });
  else
    rec("B").sleepFixedUpdate();
  Recorder& b = rec("B");
  rec(c.waker).on("fixed", [&b](Recorder&) { b.wakeFixedUpdate(); });
  EXPECT_EQ(fixedCalls(), c.thisStep);
  // An empty action is skipped by the recorder, so the second step runs with nobody falling asleep
  // or waking anyone.
  rec(c.waker).on("fixed", {});
  b.on("fixed", {});
  EXPECT_EQ(fixedCalls(), c.nextStep);
}

// The step runs A, B, C. A wakes B before B's turn, so B runs at once. C wakes it after that turn
// has passed, so B is missing until the next step. In the third case B had already run before it
// slept, so it is listed once and the wake only cancels the sleep for the next step.
INSTANTIATE_TEST_SUITE_P(Cases, WokenMidStep,
                         ::testing::Values(WakeCase{"ByAnEarlierOne",
                                                    "A",
                                                    false,
                                                    {"A.fixed", "B.fixed", "C.fixed"},
                                                    {"A.fixed", "B.fixed", "C.fixed"}},
                                           WakeCase{"ByALaterOne",
                                                    "C",
                                                    false,
                                                    {"A.fixed", "C.fixed"},
                                                    {"A.fixed", "B.fixed", "C.fixed"}},
                                           WakeCase{"ByALaterOneAfterFallingAsleepThisStep",
                                                    "C",
                                                    true,
                                                    {"A.fixed", "B.fixed", "C.fixed"},
                                                    {"A.fixed", "B.fixed", "C.fixed"}}),
                         [](const ::testing::TestParamInfo<WakeCase>& p) {
                           return std::string(p.param.label);
                         });

TEST_F(FixedSleep, ABehaviourMadeDuringAStepWaitsForTheNextEvenWithOthersWaking) {
  rec("A").sleepFixedUpdate();
  rec("C").sleepFixedUpdate();
  // A whole step passes with A and C asleep before the wake is tried, and its journal is thrown
  // away.
  step();
  take();
  Recorder& a = rec("A");
  rec("B").on("fixed", [&](Recorder&) {
    spawn("D");
    a.wakeFixedUpdate();  // lands before the cursor: D must still wait
  });
  EXPECT_EQ(fixedCalls(), (Journal{"B.fixed"}));
  rec("B").on("fixed", {});
  // A is back in front, D follows B as the newest, and C stays out because nothing woke it.
  EXPECT_EQ(fixedCalls(), (Journal{"A.fixed", "B.fixed", "D.fixed"}));
}

TEST_F(FixedSleep, WakingAnObjectWakesItsSleepersAndASleeperCanBeDestroyed) {
  rec("A").sleepFixedUpdate();
  rec("C").sleepFixedUpdate();
  EXPECT_EQ(fixedCalls(), (Journal{"B.fixed"}));
  // This wakes by object, not through the behaviour: C's recorder runs again without a call on it.
  engine.wakeFixedUpdates(*engine.findByName("C"));
  // A is destroyed while still asleep. Two steps are checked afterwards, so a leftover entry for
  // it would show in either one.
  engine.destroy(*engine.findByName("A"));
  EXPECT_EQ(fixedCalls(), (Journal{"B.fixed", "C.fixed"}));
  EXPECT_EQ(fixedCalls(), (Journal{"B.fixed", "C.fixed"}));
}

TEST_F(FixedSleep, AnInactiveWokenBehaviourWaitsUntilItsObjectIsActiveAgain) {
  rec("B").sleepFixedUpdate();
  engine.findByName("B")->setActive(false);
  // Waking does not override inactivity: B needs to be awake and on an active object before it
  // runs. The wake is not lost meanwhile, since activating the object is enough to bring B back.
  rec("B").wakeFixedUpdate();
  EXPECT_EQ(fixedCalls(), (Journal{"A.fixed", "C.fixed"}));
  engine.findByName("B")->setActive(true);
  EXPECT_EQ(fixedCalls(), (Journal{"A.fixed", "B.fixed", "C.fixed"}));
}

}  // namespace
}  // namespace engine::test
