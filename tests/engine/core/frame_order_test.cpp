// The order of hooks within a frame, and when objects made mid-frame join in.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/engine/core/engine_fixture.h"

namespace engine::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

using FrameOrder = EngineFixture;

// finishCreation on the parent covers its child too, and every awake of the tree runs before the
// first enable, so an enable hook here can count on its relatives being awake.
TEST_F(FrameOrder, WakeAtCreationThenSetUpBeforePhysicsThenUpdateThenModules) {
  engine.addModule(std::make_unique<RecordingModule>(journal));
  Object& a = make("A");
  make("C", &a);
  engine.finishCreation(a);
  EXPECT_THAT(take(), ElementsAre("A.awake", "C.awake", "A.enable", "C.enable"));

  step();
  EXPECT_THAT(take(),
              ElementsAre("A.start", "C.start", "A.fixed", "C.fixed", "module.step", "A.update",
                          "C.update", "module.late", "module.render", "module.gui"));
  step();
  EXPECT_THAT(take(), ElementsAre("A.fixed", "C.fixed", "module.step", "A.update", "C.update",
                                  "module.late", "module.render", "module.gui"));
}

TEST_F(FrameOrder, EveryPhysicsStepOfAFrameRunsBeforeItsUpdates) {
  spawn("A");
  take();
  // 0.06 s holds three steps of 0.02 s: start runs once before the first, and the single update
  // follows the third.
  engine.frame(3 * kStep);
  EXPECT_THAT(take(), ElementsAre("A.start", "A.fixed", "A.fixed", "A.fixed", "A.update"));
  engine.frame(0.01f);  // less than a step: updates only
  EXPECT_THAT(take(), ElementsAre("A.update"));
}

TEST_F(FrameOrder, DestroyHooksComeAtTheEndOfTheFrameAfterTheModules) {
  auto& module = engine.addModule(std::make_unique<RecordingModule>(journal));
  Object& a = spawn("A");
  // destroy called from an update hook only queues the object: A.destroy comes after the modules'
  // late, render and gui calls, and A's own hook runs before the modules hear that it is gone.
  recorder(a).on("update", [](Recorder& r) { r.engine().destroy(r.object()); });
  take();
  step();
  EXPECT_THAT(take(), ElementsAre("A.start", "A.fixed", "module.step", "A.update", "module.late",
                                  "module.render", "module.gui", "A.destroy", "module.gone.A"));
  // lastScaledDelta starts at -1, so a match with 0.02 also proves that lateUpdate ran and was
  // given the frame's time.
  EXPECT_FLOAT_EQ(module.lastScaledDelta, kStep);
}

TEST_F(FrameOrder, DebugDrawRunsOnlyInTheDebugViewBeforeRendering) {
  struct Marker final : Behaviour {
    explicit Marker(Journal& j) : journal(j) {}
    void debugDraw() override { journal.push_back("marker.debugDraw"); }
    Journal& journal;
  };
  engine.addModule(std::make_unique<RecordingModule>(journal));
  Object& o = engine.createObject("M");
  o.addComponent<Marker>(journal);
  engine.finishCreation(o);
  engine.frame(0.01f);
  EXPECT_THAT(take(), ElementsAre("module.late", "module.render", "module.gui"));
  engine.setDebugView(true);
  // Step time carries over between frames: the first 0.01 s ran no step, and this one brings the
  // sum to 0.02 s, which is why module.step appears only here.
  engine.frame(0.01f);
  EXPECT_THAT(take(), ElementsAre("module.step", "module.late", "marker.debugDraw", "module.render",
                                  "module.gui"));
}

TEST_F(FrameOrder, InactiveBehaviourSetsUpOnTheFrameAfterItIsActivated) {
  Object& parent = make("P");
  Object& child = make("C", &parent);
  // Switched off before creation is finished: awake still runs on inactive objects, while enable
  // and start are held back.
  parent.setActive(false);
  engine.finishCreation(parent);
  EXPECT_THAT(take(), ElementsAre("P.awake", "C.awake"));
  step();
  EXPECT_THAT(take(), ElementsAre());

  // Activation calls enable at once, parent before child, without waiting for a frame. Start waits
  // for the next frame's set-up, ahead of its physics step.
  parent.setActive(true);
  EXPECT_THAT(take(), ElementsAre("P.enable", "C.enable"));
  step();
  EXPECT_THAT(take(),
              ElementsAre("P.start", "C.start", "P.fixed", "C.fixed", "P.update", "C.update"));

  recorder(child).setEnabled(false);
  EXPECT_THAT(take(), ElementsAre("C.disable"));
  step();
  EXPECT_THAT(take(), ElementsAre("P.fixed", "P.update"));
  parent.setActive(false);  // a disabled behaviour hears nothing of its object going inactive
  EXPECT_THAT(take(), ElementsAre("P.disable"));
  EXPECT_FALSE(child.activeInHierarchy());
}

TEST_F(FrameOrder, ComponentAddedByAnAwakeHookIsWokenAndEnabledOnce) {
  Object& o = make("A");
  // The added recorder has no actions of its own, so it adds nothing further. Both write the name
  // A, so each doubled line is one call on each recorder, and the late one is still woken before
  // either is enabled.
  recorder(o).on("awake", [this](Recorder& r) {
    if (r.object().components().size() == 1) r.object().addComponent<Recorder>(journal);
  });
  engine.finishCreation(o);
  EXPECT_THAT(take(), ElementsAre("A.awake", "A.awake", "A.enable", "A.enable"));
  step();
  EXPECT_THAT(take(),
              ElementsAre("A.start", "A.start", "A.fixed", "A.fixed", "A.update", "A.update"));
}

TEST_F(FrameOrder, FinishingCreationTwiceRunsNoHookTwice) {
  Object& o = spawn("A");
  engine.finishCreation(o);
  EXPECT_THAT(take(), ElementsAre("A.awake", "A.enable"));
}

// An object made by a hook of A in the first frame: when it wakes and when it first runs.
struct SpawnCase {
  const char* hook;
  std::vector<std::string> firstFrame;
  std::vector<std::string> secondFrame;
};

class SpawnedMidFrame : public EngineFixture, public ::testing::WithParamInterface<SpawnCase> {};

TEST_P(SpawnedMidFrame, JoinsAtTheRightPoint) {
  Object& a = spawn("A");
  take();
  recorder(a).on(GetParam().hook, [this](Recorder& r) {
    spawn("N");
    // Clears the action so that only one N is made, though the hook may run again in this frame.
    // The recorder calls a copy of the action, so replacing it from inside does not destroy the
    // code being run.
    r.on(GetParam().hook, nullptr);
  });
  // Two steps in one frame, 0.04 s, show whether N joins between them: made in the first fixed
  // hook, it still sits out the second step.
  engine.frame(2 * kStep);
  EXPECT_THAT(take(), ElementsAreArray(GetParam().firstFrame));
  step();
  EXPECT_THAT(take(), ElementsAreArray(GetParam().secondFrame));
}

INSTANTIATE_TEST_SUITE_P(
    Hooks, SpawnedMidFrame,
    ::testing::Values(
        // Made during set-up: sets up in the same pass and runs the whole frame.
        SpawnCase{"start",
                  {"A.start", "N.awake", "N.enable", "N.start", "A.fixed", "N.fixed", "A.fixed",
                   "N.fixed", "A.update", "N.update"},
                  {"A.fixed", "N.fixed", "A.update", "N.update"}},
        // Made during a physics step: waits for the next frame's set-up.
        SpawnCase{"fixed",
                  {"A.start", "A.fixed", "N.awake", "N.enable", "A.fixed", "A.update"},
                  {"N.start", "A.fixed", "N.fixed", "A.update", "N.update"}},
        // Made during an update: the same.
        SpawnCase{"update",
                  {"A.start", "A.fixed", "A.fixed", "A.update", "N.awake", "N.enable"},
                  {"N.start", "A.fixed", "N.fixed", "A.update", "N.update"}}),
    [](const auto& c) { return std::string(c.param.hook); });

}  // namespace
}  // namespace engine::test
