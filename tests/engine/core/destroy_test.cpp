// Destroying objects: now (end of frame), after a delay in game time, with their children.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/engine/core/engine_fixture.h"

namespace engine::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

using Destroy = EngineFixture;

TEST_F(Destroy, NowMeansAtTheEndOfTheFrame) {
  Object& a = spawn("A");
  Object& b = spawn("B");
  const ObjectRef ref(&b);
  bool aliveLaterInFrame = false;
  // The hook clears itself once it has run, so the second step() does not use b after it has gone.
  recorder(a).on("update", [&](Recorder& r) {
    r.engine().destroy(b);
    r.on("update", nullptr);
  });
  engine.addModule(std::make_unique<RecordingModule>(journal));
  struct Probe final : Module {
    Probe(const ObjectRef& r, bool& seen) : ref(r), alive(seen) {}
    // Rendering comes after the updates, so this sees B once destroy() has been called on it:
    // still reachable, but marked.
    void render() override { alive = ref.get() != nullptr && ref->destroying(); }
    const ObjectRef& ref;
    bool& alive;
  };
  engine.addModule(std::make_unique<Probe>(ref, aliveLaterInFrame));
  // Drops what was journalled so far, so the entries read below belong to the next frame.
  take();
  step();
  EXPECT_TRUE(aliveLaterInFrame);
  EXPECT_EQ(ref.get(), nullptr);
  // A reference whose object has gone is not the same as one that was never set.
  EXPECT_FALSE(ref.unset());
  const Journal j = take();
  ASSERT_GE(j.size(), 3u);
  // The last three entries show the order: B leaves after the frame's final module hook, and
  // modules hear of it after B's own hook.
  EXPECT_THAT(std::vector<std::string>(j.end() - 3, j.end()),
              ElementsAre("module.gui", "B.destroy", "module.gone.B"));
  step();
  EXPECT_THAT(take(), Not(Contains(::testing::StartsWith("B."))));
  EXPECT_EQ(engine.objects().size(), 1u);
}

TEST_F(Destroy, AnOldReferenceStaysGoneWhenItsSlotIsReused) {
  Object& b = spawn("B");
  const ObjectRef old(&b);
  engine.destroy(b);
  step();
  // Spawned after B has left, so C can take over its slot. The old reference and the old id must
  // still lead to nothing, not to C.
  Object& c = spawn("C");
  const ObjectRef fresh(&c);
  EXPECT_EQ(old.get(), nullptr);
  EXPECT_EQ(fresh.get(), &c);
  EXPECT_FALSE(old == fresh);
  EXPECT_EQ(engine.find(old.id()), nullptr);
}

TEST_F(Destroy, AParentTakesItsChildren) {
  engine.addModule(std::make_unique<RecordingModule>(journal));
  Object& p = spawn("P");
  Object& c = spawn("C", &p);
  spawn("G", &c);
  const ObjectRef child(&c);
  // Uses up the set-up hooks, so the journal of the next frame holds just its regular entries.
  engine.frame(0.01f);
  take();
  engine.destroy(p);
  engine.frame(0.01f);
  EXPECT_EQ(child.get(), nullptr);
  // The whole subtree still runs this frame in full. Then the destroy hooks go from parent to
  // child, and modules are told after all of them have run.
  EXPECT_THAT(take(), ElementsAre("P.fixed", "C.fixed", "G.fixed", "module.step", "P.update",
                                  "C.update", "G.update", "module.late", "module.render",
                                  "module.gui", "P.destroy", "C.destroy", "G.destroy",
                                  "module.gone.P", "module.gone.C", "module.gone.G"));
  EXPECT_TRUE(engine.objects().empty());
}

TEST_F(Destroy, AChildAloneLeavesItsParent) {
  Object& p = spawn("P");
  Object& c = spawn("C", &p);
  engine.destroy(c);
  step();
  // The parent's list must be updated as well, or it would keep pointing at an object that is
  // gone.
  EXPECT_THAT(p.children(), IsEmpty());
  EXPECT_EQ(p.findChild("C"), nullptr);
}

TEST_F(Destroy, ABehaviourDestroyedBeforeItsSetUpNeverSetsUp) {
  Object& a = spawn("A");
  take();
  engine.destroy(a);
  step();
  EXPECT_THAT(take(), Not(Contains("A.start")));
}

TEST_F(Destroy, ADestroyedObjectsBehavioursGetNoMoreHooks) {
  Object& a = spawn("A");
  step();
  engine.destroy(a);
  step();
  // Discards the frame in which A left. With no module installed, the three frames after it must
  // leave the journal empty.
  take();
  for (int i = 0; i < 3; ++i) step();
  EXPECT_THAT(take(), IsEmpty());
}

TEST_F(Destroy, AnObjectDestroyedByAnOnDestroyHookLeavesInTheSameFrame) {
  engine.addModule(std::make_unique<RecordingModule>(journal));
  Object& a = spawn("A");
  Object& b = spawn("B");
  Object& c = spawn("C");
  const ObjectRef refB(&b), refC(&c);
  // Runs while objects are already being removed, so the engine has to pick up new victims during
  // that pass and not in the next frame.
  recorder(a).on("destroy", [&b](Recorder& r) { r.engine().destroy(b); });
  // and B in turn takes C, which was made before any of this
  recorder(b).on("destroy", [&c](Recorder& r) { r.engine().destroy(c); });
  step();
  take();
  engine.destroy(a);
  step();
  EXPECT_EQ(refB.get(), nullptr);
  EXPECT_EQ(refC.get(), nullptr);
  const Journal j = take();
  // Only the presence of these entries is checked; the order in which B and C leave is open.
  EXPECT_THAT(j, Contains("B.destroy"));
  EXPECT_THAT(j, Contains("C.destroy"));
  EXPECT_THAT(j, Contains("module.gone.C"));
  EXPECT_TRUE(engine.objects().empty());
  step();  // the hook lists hold nothing that left
  EXPECT_THAT(take(), ElementsAre("module.step", "module.late", "module.render", "module.gui"));
}

TEST_F(Destroy, AChildMadeUnderADestroyedParentLeavesWithIt) {
  Object& p = spawn("P");
  engine.destroy(p);
  // destroy() has just marked P, which exists until the frame ends and can still be given a child.
  // That child must not outlive it.
  Object& late = spawn("Late", &p);
  const ObjectRef ref(&late);
  step();
  EXPECT_EQ(ref.get(), nullptr);
  EXPECT_TRUE(engine.objects().empty());
}

TEST_F(Destroy, AnOnDestroyHookMayDestroyItsOwnParent) {
  Object& p = spawn("P");
  Object& c = spawn("C", &p);
  // Closes a circle: C takes its parent, and a parent takes its children, C among them. The
  // removal has to cope with C already leaving.
  recorder(c).on("destroy", [&p](Recorder& r) { r.engine().destroy(p); });
  engine.destroy(c);
  take();
  engine.frame(0.01f);
  EXPECT_THAT(take(), Contains("P.destroy"));
  EXPECT_TRUE(engine.objects().empty());
}

// Delay in game time: at this time scale, after how many frames of 0.25 s it is gone.
struct DelayCase {
  float scale;
  float delay;
  // Frames the object survives; it has to be gone after one more.
  int framesAlive;
};

class DelayedDestroy : public EngineFixture, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(DelayedDestroy, CountsGameTime) {
  const DelayCase c = GetParam();
  engine.time().timeScale = c.scale;
  // A frame before the call: if its time were counted, the object would leave too early.
  engine.frame(0.25f);  // the delay runs from the call, not from the start
  Object& a = spawn("A");
  const ObjectRef ref(&a);
  engine.destroy(a, c.delay);
  for (int i = 0; i < c.framesAlive; ++i) {
    engine.frame(0.25f);
    // Stops the test when the object is gone, because the next line uses it.
    ASSERT_NE(ref.get(), nullptr) << "gone after frame " << i + 1;
    // During the delay the object is not marked yet; that happens once the time is up.
    EXPECT_FALSE(a.destroying());
  }
  engine.frame(0.25f);
  EXPECT_EQ(ref.get(), nullptr);
  EXPECT_THAT(take(), Contains("A.destroy"));
}

// Game time per frame is 0.25 s times the scale. At 0.5 that is 0.125 s, so a delay of 1 s is
// reached in the eighth frame after seven survived; at 2 it takes two frames. These values are
// exact in binary, so their sums meet the delay exactly. A delay of zero or less acts like a plain
// destroy().
INSTANTIATE_TEST_SUITE_P(Scales, DelayedDestroy,
                         ::testing::Values(DelayCase{1.0f, 1.0f, 3}, DelayCase{0.5f, 1.0f, 7},
                                           DelayCase{2.0f, 1.0f, 1}, DelayCase{1.0f, 0.0f, 0},
                                           DelayCase{1.0f, -1.0f, 0}));

TEST_F(Destroy, TimeScaleZeroHoldsADelayedDestroy) {
  Object& a = spawn("A");
  const ObjectRef ref(&a);
  engine.destroy(a, 0.1f);
  // Set after the call, so the delay has to follow the current scale and not the one in force when
  // it was requested.
  engine.time().timeScale = 0;
  for (int i = 0; i < 100; ++i) step();
  EXPECT_NE(ref.get(), nullptr);
  engine.time().timeScale = 1;
  // Time stood still before this, so the full 0.1 s is still to run, and ten steps must cover it.
  for (int i = 0; i < 10; ++i) step();
  EXPECT_EQ(ref.get(), nullptr);
}

}  // namespace
}  // namespace engine::test
