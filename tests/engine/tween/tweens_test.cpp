/*
 * Runs tweens on real engine objects in steps of 1/60 s and checks values, timing and lifetime. A
 * test starts a value, move or shake tween, advances a counted number of frames and looks at the
 * recorded calls, the object's position and the number of live tweens. Frame counts usually go one
 * or two past the nominal end, since the added steps may fall just short of it. Later tests stop
 * tweens, destroy objects or start new tweens, some of them from inside a callback while the
 * tweens are being advanced.
 */
#include "engine/tween/tweens.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"

namespace engine {
namespace {

constexpr float kDt = 1 / 60.0f;

class TweensTest : public ::testing::Test {
 protected:
  Object& make(const Vec3& at = {}, Object* parent = nullptr) {
    Object& o = e.createObject("x", parent);
    // Sets the world position, also for a child: one made at x 100 under a parent at 100 has local
    // x 0. finishCreation comes last, once the object has its place.
    o.transform().setPosition(at);
    e.finishCreation(o);
    return o;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) e.frame(kDt);
  }
  /// A callback that records every value it is given.
  std::function<void(float)> record() {
    return [this](float v) { values.push_back(v); };
  }

  Engine e;
  // Initialised from e, so it must stay declared below it. The engine owns the module, and this is
  // only a reference.
  Tweens& tweens = e.addModule(std::make_unique<Tweens>(e));
  std::vector<float> values;
  int completions = 0;
  std::function<void()> countCompletion = [this] { ++completions; };
};

// --- value tweens -----------------------------------------------------------------------------

// The way the game uses it: a behaviour's member function as the callback.
class Label final : public Behaviour {
 public:
  void moveLabel(float v) { seen.push_back(v); }
  std::vector<float> seen;
};

TEST_F(TweensTest, ValueTweenEndsOnTheExactEndValueThenCompletes) {
  Object& o = make();
  auto& label = o.addComponent<Label>();
  std::size_t callsAtCompletion = 0;
  tweens.value(
      o, 7.3f, -2.9f, TweenOptions{.time = 1, .delay = 0, .ease = Ease::Linear},
      [&label](float v) { label.moveLabel(v); },
      [&] {
        ++completions;
        callsAtCompletion = label.seen.size();
      });
  frames(30);
  // One call per frame, beginning with the first frame after the start. Half way, the value is 7.3
  // - 10.2 / 2 = 2.2.
  ASSERT_EQ(label.seen.size(), 30u);
  EXPECT_NEAR(label.seen.back(), 2.2f, 1e-3f);
  frames(60);
  ASSERT_GE(label.seen.size(), 60u);
  // Sixty steps of 1/60 may or may not add up to 1, so the end comes at call 60 or 61. The other
  // 29 frames must add no calls.
  EXPECT_LE(label.seen.size(), 61u);
  EXPECT_EQ(label.seen.back(), -2.9f);
  // Strictly falling, so the end value is delivered once and not repeated.
  for (std::size_t i = 1; i < label.seen.size(); ++i) EXPECT_LT(label.seen[i], label.seen[i - 1]);
  EXPECT_EQ(completions, 1);
  // Equal counts prove that the completion ran after the last value call and that no call followed
  // it.
  EXPECT_EQ(callsAtCompletion, label.seen.size());
  EXPECT_FALSE(tweens.isTweening(o));
  EXPECT_EQ(tweens.count(), 0u);
}

class ValueTweenEase : public TweensTest, public ::testing::WithParamInterface<Ease> {};

TEST_P(ValueTweenEase, FollowsTheCurveAndStillEndsExactly) {
  Object& o = make();
  tweens.value(o, 10, 20, TweenOptions{.time = 2, .ease = GetParam()}, record());
  // 30 frames are 0.5 s of the 2 s. At that point the curves differ clearly, 12.5 for linear and
  // 11.25 for quad, so a curve that is ignored would be noticed.
  frames(30);  // a quarter of the way
  ASSERT_FALSE(values.empty());
  EXPECT_NEAR(values.back(), ease(GetParam(), 10, 20, 30 * kDt / 2), 1e-3f);
  frames(100);
  EXPECT_EQ(values.back(), 20.0f);
}

INSTANTIATE_TEST_SUITE_P(Curves, ValueTweenEase,
                         ::testing::Values(Ease::Linear, Ease::EaseInOutQuad, Ease::EaseInOutBack));

TEST_F(TweensTest, DelayHoldsBackTheFirstCall) {
  Object& o = make();
  tweens.value(o, 0, 1, TweenOptions{.time = 1, .delay = 0.5f}, record(), countCompletion);
  frames(29);
  EXPECT_TRUE(values.empty());
  frames(2);
  ASSERT_FALSE(values.empty());
  // After 31 frames, 0.517 s have passed, so the first value is at most about 0.017. The tween
  // starts from the end of the delay and does not count the delay as progress.
  EXPECT_LT(values.front(), 0.02f);
  frames(57);  // 1.47 s in
  EXPECT_EQ(completions, 0);
  frames(4);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(values.back(), 1.0f);
}

TEST_F(TweensTest, RunsOnGameTime) {
  Object& o = make();
  e.time().timeScale = 0.001f;
  tweens.value(o, 0, 1, TweenOptions{.time = 1}, record(), countCompletion);
  frames(60);  // one real second is a thousandth of a second of game time
  ASSERT_FALSE(values.empty());
  EXPECT_NEAR(values.back(), 0.001f, 1e-4f);
  EXPECT_EQ(completions, 0);
}

TEST_F(TweensTest, RealTimeOptionIgnoresTheTimeScale) {
  Object& o = make();
  e.time().timeScale = 0.001f;
  tweens.value(o, 0, 1, TweenOptions{.time = 1, .realTime = true}, record(), countCompletion);
  // 1.03 s of real time but only about 0.001 s of game time, so completion shows which clock was
  // used.
  frames(62);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(values.back(), 1.0f);
}

TEST_F(TweensTest, RectTweenEasesEachComponent) {
  Object& o = make();
  std::vector<Rect> seen;
  const Rect from{0, 0, 10, 10};
  const Rect to{100, -50, 20.3f, 10};
  tweens.value(o, from, to, TweenOptions{.time = 1, .ease = Ease::EaseInOutQuad},
               [&](const Rect& r) { seen.push_back(r); });
  frames(15);  // quad at a quarter is 0.125
  ASSERT_FALSE(seen.empty());
  // With k at 0.125 the rectangle is at x 12.5, y -6.25 and width 11.29. The height is equal at
  // both ends and must stay exactly 10, with no drift from the interpolation.
  const float k = easing::easeInOutQuad(15 * kDt);
  EXPECT_NEAR(seen.back().x, 100 * k, 1e-3f);
  EXPECT_NEAR(seen.back().y, -50 * k, 1e-3f);
  EXPECT_NEAR(seen.back().width, 10 + 10.3f * k, 1e-3f);
  EXPECT_EQ(seen.back().height, 10.0f);
  frames(50);
  EXPECT_EQ(seen.back(), to);
}

TEST_F(TweensTest, InactiveObjectPausesItsTweens) {
  Object& o = make();
  tweens.value(o, 0, 1, TweenOptions{.time = 1}, record(), countCompletion);
  frames(30);
  const std::size_t before = values.size();
  o.setActive(false);
  frames(60);
  EXPECT_EQ(values.size(), before);
  o.setActive(true);
  // The 30 frames before the pause and these 29 make 59 active frames, just under the second the
  // tween needs. The 60 frames spent inactive must not count, and nothing is caught up on waking.
  frames(29);
  EXPECT_EQ(completions, 0);
  frames(3);
  EXPECT_EQ(completions, 1);
}

// --- motion -----------------------------------------------------------------------------------

TEST_F(TweensTest, PingPongGoesThereAndBackEachLegTakingTheTime) {
  Object& o = make({2, 3, 0});
  tweens.moveTo(
      o, {7, 3, 0},
      TweenOptions{.time = 1, .delay = 1, .ease = Ease::EaseInOutQuad, .loop = LoopType::PingPong});
  // Runs on to an absolute time, counted from the engine's first frame, and returns x there. Calls
  // must go forward in time, since a time already passed gives a negative count and runs no
  // frames. Rounding to whole frames keeps errors from adding up between calls.
  auto xAt = [&](float seconds) {
    frames(static_cast<int>(std::lround(seconds / kDt)) - static_cast<int>(e.time().frameCount));
    return o.transform().position().x;
  };
  EXPECT_EQ(xAt(0.5f), 2.0f);  // still waiting out the delay
  EXPECT_NEAR(xAt(1), 2, 1e-3f);
  EXPECT_NEAR(xAt(1.25f), 2 + 5 * 0.125f, 1e-2f);  // eased, not linear
  EXPECT_NEAR(xAt(1.5f), 4.5f, 1e-2f);
  EXPECT_NEAR(xAt(2), 7, 1e-3f);
  // 0.75 s into the way back, the quad curve has covered 0.875 of it, which leaves 0.125 of the 5
  // units, as at 1.25 s on the way out.
  EXPECT_NEAR(xAt(2.75f), 2 + 5 * 0.125f, 1e-2f);  // on the way back
  EXPECT_NEAR(xAt(3), 2, 1e-3f);
  EXPECT_NEAR(xAt(4), 7, 1e-3f);
  EXPECT_NEAR(xAt(5), 2, 1e-3f);
  // 19 s after the delay are 19 legs, an odd number, so the object is at the far end; one more leg
  // brings it home. Time lost at each turn would add up and show here.
  EXPECT_NEAR(xAt(20), 7, 1e-3f);  // many legs in, still in step
  EXPECT_NEAR(xAt(21), 2, 1e-3f);
  EXPECT_EQ(o.transform().position().y, 3.0f);
  // A ping-pong has no end of its own, so it still counts as running.
  EXPECT_TRUE(tweens.isTweening(o));
}

TEST_F(TweensTest, MoveStartsFromWhereTheObjectIsWhenTheDelayEnds) {
  Object& o = make({0, 0, 0});
  tweens.moveTo(o, {10, 0, 0}, TweenOptions{.time = 1, .delay = 0.5f}, countCompletion);
  frames(10);
  // The start is read when the delay ends, not when moveTo is called. At 60 frames the move is
  // half done: x is (5 + 10) / 2 = 7.5 and y is half way from 1 to 0. A start taken at the call
  // would give 5 and 0.
  o.transform().setPosition({5, 1, 0});  // moved by something else during the delay
  frames(20 + 30);                       // half way through the move
  EXPECT_NEAR(o.transform().position().x, 7.5f, 0.1f);
  EXPECT_NEAR(o.transform().position().y, 0.5f, 0.02f);
  frames(40);
  EXPECT_EQ(o.transform().position(), (Vec3{10, 0, 0}));
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(tweens.count(), 0u);
}

TEST_F(TweensTest, MoveTargetIsAWorldPosition) {
  Object& parent = make({100, 0, 0});
  Object& child = make({100, 0, 0}, &parent);
  tweens.moveTo(child, {110, 5, 0}, TweenOptions{.time = 0.5f});
  frames(40);
  EXPECT_NEAR(child.transform().position().x, 110, 1e-4f);
  EXPECT_NEAR(child.transform().position().y, 5, 1e-4f);
  // World x 110 under a parent at 100 is local 10. Treating the target as local would have put the
  // child at world 210.
  EXPECT_NEAR(child.transform().localPosition().x, 10, 1e-4f);
}

// --- shake ------------------------------------------------------------------------------------

std::vector<Vec3> shakeTrail(std::uint64_t seed) {
  Engine e;
  // Seeded before the shake starts, so that its random offsets depend on the seed alone. Each call
  // builds its own engine, which keeps one trail from using up random numbers of another.
  e.random().seed(seed);
  auto& tweens = e.addModule(std::make_unique<Tweens>(e));
  Object& o = e.createObject("x");
  o.transform().setPosition({3, 4, 5});
  e.finishCreation(o);
  tweens.shakePosition(o, {1, 0.5f, 0}, 0.5f);
  std::vector<Vec3> trail;
  // 40 frames are 0.67 s against a shake of 0.5 s, so the last entries show the object at rest.
  for (int i = 0; i < 40; ++i) {
    e.frame(kDt);
    trail.push_back(o.transform().position());
  }
  return trail;
}

TEST(Shake, StaysWithinTheAmountDiesAwayAndReturnsExactly) {
  const std::vector<Vec3> trail = shakeTrail(7);
  bool moved = false;
  for (std::size_t i = 0; i < trail.size() - 1; ++i) {
    const Vec3 d = trail[i] - Vec3{3, 4, 5};
    EXPECT_LE(std::abs(d.x), 1.0f);
    EXPECT_LE(std::abs(d.y), 0.5f);
    EXPECT_EQ(d.z, 0.0f);  // no amount on z: z never moves
    // Entry 24 is taken after 25 frames, at 0.417 s of 0.5, when a sixth of the time is left;
    // entry 28 is at 0.483 s. All of them are in the last fifth and before the end.
    if (i >= 24 && i < 29) {
      // The last fifth of the shake may only move a fifth of the amount.
      EXPECT_LE(std::abs(d.x), 0.2f + 1e-4f);
    }
    // Without this, a shake that never moves the object would pass every limit above.
    moved = moved || d.x != 0;
  }
  EXPECT_TRUE(moved);
  EXPECT_EQ(trail.back(), (Vec3{3, 4, 5}));
}

TEST(Shake, SameSeedSameShake) {
  EXPECT_EQ(shakeTrail(7), shakeTrail(7));
  // Guards against a seed that is ignored, which would make the check above pass for nothing.
  EXPECT_NE(shakeTrail(7), shakeTrail(8));
}

TEST_F(TweensTest, ASecondShakeSettlesWhereTheFirstStarted) {
  Object& o = make();
  o.transform().setPosition({3, 4, 5});
  tweens.shakePosition(o, {0.2f, 0.2f, 0}, 0.3f);
  frames(5);  // the first shake has the object off its rest spot now
  // Begins while the first shake still holds the object off its place. Taking the current position
  // as the rest spot would leave it displaced for good, a little further with each overlapping
  // shake.
  tweens.shakePosition(o, {0.2f, 0.2f, 0}, 0.3f);
  frames(60);
  EXPECT_EQ(o.transform().position(), (Vec3{3, 4, 5}));
  EXPECT_FALSE(tweens.isTweening(o));
}

// --- stopping ---------------------------------------------------------------------------------

TEST_F(TweensTest, StopAllFreezesTheObjectWhereItStands) {
  Object& o = make();
  Object& other = make();
  tweens.moveTo(o, {10, 0, 0}, TweenOptions{.time = 1}, countCompletion);
  tweens.value(o, 0, 1, TweenOptions{.time = 1}, record(), countCompletion);
  std::vector<float> otherValues;
  tweens.value(other, 0, 1, TweenOptions{.time = 1}, [&](float v) { otherValues.push_back(v); });
  frames(30);
  const Vec3 at = o.transform().position();
  const std::size_t calls = values.size();
  EXPECT_GT(at.x, 4.0f);
  tweens.stopAll(o);
  EXPECT_FALSE(tweens.isTweening(o));
  frames(60);
  // Stopping neither jumps to the target nor returns to the start, and the completion callbacks
  // are dropped without being called.
  EXPECT_EQ(o.transform().position(), at);
  EXPECT_EQ(values.size(), calls);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(otherValues.back(), 1.0f);  // another object's tween runs on
  tweens.stopAll(o);                    // nothing left: harmless
  EXPECT_EQ(tweens.count(), 0u);
}

TEST_F(TweensTest, StopEndsOneTweenAlone) {
  Object& o = make();
  const TweenId id = tweens.value(o, 0, 1, TweenOptions{.time = 1}, record(), countCompletion);
  tweens.moveTo(o, {1, 0, 0}, TweenOptions{.time = 1});
  frames(10);
  // The id names the value tween only. The move on the same object must run on and reach its
  // target.
  tweens.stop(id);
  const std::size_t calls = values.size();
  frames(70);
  EXPECT_EQ(values.size(), calls);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(o.transform().position().x, 1.0f);
}

// --- object lifetime --------------------------------------------------------------------------

TEST_F(TweensTest, DestroyingTheObjectDropsItsTweensAndItsChildrens) {
  Object& parent = make({0, 0, 0});
  Object& child = make({0, 0, 0}, &parent);
  tweens.value(parent, 0, 1, TweenOptions{.time = 1}, record(), countCompletion);
  tweens.moveTo(child, {5, 0, 0}, TweenOptions{.time = 1}, countCompletion);
  tweens.shakePosition(child, {1, 1, 1}, 1);
  frames(10);
  const std::size_t calls = values.size();
  e.destroy(parent);
  // Destroying the parent also ends the child's tweens, though only the parent was named. The
  // single frame is enough to empty the list, and no callback may run in it.
  frames(1);  // the object lives until the end of this frame but is called no more
  EXPECT_EQ(values.size(), calls);
  EXPECT_EQ(tweens.count(), 0u);
  frames(70);
  EXPECT_EQ(values.size(), calls);
  EXPECT_EQ(completions, 0);
}

TEST_F(TweensTest, NoTweenStartsOnAnObjectBeingDestroyed) {
  Object& o = make();
  e.destroy(o);
  // Id 0 stands for no tween started, so callers can tell a refused start from a real one.
  EXPECT_EQ(tweens.value(o, 0, 1, TweenOptions{}, record()), TweenId{0});
  frames(2);
  EXPECT_TRUE(values.empty());
  EXPECT_EQ(tweens.count(), 0u);
}

// --- callbacks that change things during the advance ----------------------------------------

TEST_F(TweensTest, CallbackMayDestroyItsOwnObject) {
  Object& o = make();
  tweens.value(o, 0, 1, TweenOptions{.time = 1}, [&](float v) {
    values.push_back(v);
    e.destroy(o);
  });
  tweens.moveTo(o, {1, 0, 0}, TweenOptions{.time = 1});
  frames(5);
  // The first call destroys the object, so a second call would mean the tween had outlived it. The
  // move that was started afterwards on the same object must go as well.
  EXPECT_EQ(values.size(), 1u);
  EXPECT_EQ(tweens.count(), 0u);
}

TEST_F(TweensTest, CallbackThatStopsItsOwnTweenCancelsTheCompletion) {
  Object& o = make();
  tweens.value(
      o, 0, 1, TweenOptions{.time = 0.05f},
      [&](float v) {
        values.push_back(v);
        // Comparing floats with == works here because the last call delivers the exact end value.
        // The stop comes between that call and the completion, which must then not run.
        if (v == 1.0f) tweens.stopAll(o);
      },
      countCompletion);
  frames(10);
  EXPECT_EQ(values.back(), 1.0f);
  EXPECT_EQ(completions, 0);
}

TEST_F(TweensTest, CompletionMayChainTheNextTween) {
  Object& o = make({0, 0, 0});
  Vec3 atFirstEnd;
  tweens.moveTo(o, {4, 0, 0}, TweenOptions{.time = 0.5f}, [&] {
    atFirstEnd = o.transform().position();
    tweens.moveTo(o, {0, 2, 0}, TweenOptions{.time = 0.5f}, countCompletion);
  });
  // 0.53 s, just past the first move. The second is started from inside the completion, when the
  // object is already on the target, so it sets out from (4, 0, 0) and must survive the removal of
  // the tween that started it.
  frames(32);
  EXPECT_EQ(atFirstEnd, (Vec3{4, 0, 0}));
  EXPECT_TRUE(tweens.isTweening(o));
  frames(32);
  EXPECT_EQ(o.transform().position(), (Vec3{0, 2, 0}));
  EXPECT_EQ(completions, 1);
}

TEST_F(TweensTest, CallbackMayStopAnotherObjectAndStartMany) {
  Object& a = make();
  Object& b = make();
  std::vector<float> bValues;
  int started = 0;
  tweens.value(a, 0, 1, TweenOptions{.time = 1}, [&](float) {
    tweens.stopAll(b);  // b's tween comes later in this very advance
    // Enough new tweens to make the tween list grow while it is being walked.
    for (int i = 0; i < 64; ++i) tweens.value(a, 0, 1, TweenOptions{.time = 0.01f}, [&](float) {});
    ++started;
  });
  tweens.value(b, 0, 1, TweenOptions{.time = 1}, [&](float v) { bValues.push_back(v); });
  frames(1);
  EXPECT_TRUE(bValues.empty());
  // One tween of a and its 64 new ones; b's is gone. The new ones last 0.01 s, less than a frame,
  // so finding all 64 alive shows that tweens started during an advance wait for the next frame.
  EXPECT_EQ(tweens.count(), 1u + 64u);
  frames(1);
  EXPECT_EQ(started, 2);
  EXPECT_EQ(tweens.count(), 1u + 64u);  // the first 64 finished, 64 more began
}

TEST_F(TweensTest, ThrowingCallbackIsLoggedAndOthersGoOn) {
  e.log().setKeepLines(true);
  Object& o = make();
  int throws = 0;
  tweens.value(o, 0, 1, TweenOptions{.time = 1}, [&](float) {
    // Counts before throwing, and throws on the first call only. A total of 3 after three frames
    // means the tween was kept after its exception and called again.
    if (throws++ == 0) throw std::runtime_error("label gone");
  });
  tweens.value(o, 0, 1, TweenOptions{.time = 1}, record());
  frames(3);
  ASSERT_EQ(e.log().lines().size(), 1u);
  EXPECT_NE(e.log().lines()[0].find("label gone"), std::string::npos);
  // This tween comes after the throwing one in the list and still gets its value in every frame,
  // including the one with the exception.
  EXPECT_EQ(values.size(), 3u);
  EXPECT_EQ(throws, 3);
}

}  // namespace
}  // namespace engine
