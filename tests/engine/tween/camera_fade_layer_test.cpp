/*
 * Steps an engine at a fixed 60 frames per second and checks the opacity of the camera fade that
 * the Tweens module owns. Each fade is started, run for a counted number of frames, and read back
 * for its alpha, its state and its completion callback.
 */
#include "engine/tween/camera_fade_layer.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/engine.h"
#include "engine/tween/tweens.h"

namespace engine {
namespace {

constexpr float kDt = 1 / 60.0f;

class CameraFadeTest : public ::testing::Test {
 protected:
  void frames(int n) {
    for (int i = 0; i < n; ++i) e.frame(kDt);
  }

  Engine e;
  // Refers into the module held by the engine, so e must stay declared above it.
  CameraFadeLayer& fade = e.addModule(std::make_unique<Tweens>(e)).cameraFade();
  int completions = 0;
};

TEST_F(CameraFadeTest, FadeToBlackReachesTheAlphaExactly) {
  EXPECT_EQ(fade.alpha(), 0.0f);
  fade.fadeTo(1, 1, {}, [&] { ++completions; });
  frames(30);
  EXPECT_NEAR(fade.alpha(), 0.5f, 1e-3f);
  EXPECT_TRUE(fade.fading());
  // 61 frames in all: one spare, because sixty added steps of 1/60 may fall just short of 1.
  frames(31);
  EXPECT_EQ(fade.alpha(), 1.0f);
  EXPECT_EQ(fade.color(), (Color{0, 0, 0, 1}));
  EXPECT_FALSE(fade.fading());
  EXPECT_EQ(completions, 1);
}

TEST_F(CameraFadeTest, FadeFromJumpsThenReturnsToTheFormerAlpha) {
  fade.setAlpha(0.2f);
  fade.fadeFrom(1, 0.5f, FadeOptions{.delay = 0.5f});
  EXPECT_EQ(fade.alpha(), 1.0f);
  frames(29);
  EXPECT_EQ(fade.alpha(), 1.0f);  // held through the delay
  frames(16);                     // a quarter second into the fade
  // 45 frames are 0.75 s, half way through the fade after its delay: 1 + (0.2 - 1) / 2 = 0.6.
  EXPECT_NEAR(fade.alpha(), 0.6f, 0.02f);
  frames(30);
  EXPECT_EQ(fade.alpha(), 0.2f);
}

struct ClockCase {
  bool realTime;
  float alphaAfterOneRealSecond;
};

class CameraFadeClock : public CameraFadeTest, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(CameraFadeClock, FollowsTheChosenClock) {
  e.time().timeScale = 0.001f;
  fade.fadeTo(1, 1, FadeOptions{.realTime = GetParam().realTime});
  frames(62);
  EXPECT_NEAR(fade.alpha(), GetParam().alphaAfterOneRealSecond, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Clocks, CameraFadeClock,
                         ::testing::Values(ClockCase{false, 62 * kDt * 0.001f},
                                           ClockCase{true, 1.0f}));

TEST_F(CameraFadeTest, OvershootingCurveNeverLeavesTheOpacityRange) {
  // Unclamped, this curve would give about -0.1 and 1.1.
  fade.fadeTo(1, 1, FadeOptions{.ease = Ease::EaseInOutBack});
  for (int i = 0; i < 70; ++i) {
    e.frame(kDt);
    EXPECT_GE(fade.alpha(), 0.0f);
    EXPECT_LE(fade.alpha(), 1.0f);
  }
}

TEST_F(CameraFadeTest, CompletionMayStartTheNextFadeAndSetAlphaCancels) {
  float alphaAtFirstEnd = -1;
  fade.fadeTo(1, 0.25f, {}, [&] {
    alphaAtFirstEnd = fade.alpha();
    fade.fadeTo(0, 0.25f, {}, [&] { ++completions; });
  });
  frames(17);
  EXPECT_EQ(alphaAtFirstEnd, 1.0f);
  EXPECT_TRUE(fade.fading());
  frames(17);
  EXPECT_EQ(fade.alpha(), 0.0f);
  EXPECT_EQ(completions, 1);

  fade.fadeTo(1, 1, {}, [&] { ++completions; });
  frames(10);
  // Drops the running fade together with its callback, so completions stays at 1.
  fade.setAlpha(0.5f);
  frames(70);
  EXPECT_EQ(fade.alpha(), 0.5f);
  EXPECT_EQ(completions, 1);
}

}  // namespace
}  // namespace engine
