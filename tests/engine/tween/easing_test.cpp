/*
 * Checks the easing functions in two layers: easeProgress, which bends a 0..1 progress, and ease,
 * which maps the bent progress onto a range. Parameterised cases cover fixed points and symmetry,
 * and dense sampling covers the extremes.
 */
#include "engine/tween/easing.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace engine {
namespace {

struct CurvePoint {
  Ease curve;
  float t;
  float expected;
};

class EasingCurve : public ::testing::TestWithParam<CurvePoint> {};

TEST_P(EasingCurve, HitsKnownValue) {
  const CurvePoint p = GetParam();
  EXPECT_NEAR(easeProgress(p.curve, p.t), p.expected, 1e-5f);
}

// For the quad curve the first half is 2t², so 0.25 gives 0.125, and symmetry gives 0.875 at 0.75.
// The back curve leaves 0..1 by design.
INSTANTIATE_TEST_SUITE_P(
    KeyPoints, EasingCurve,
    ::testing::Values(
        CurvePoint{Ease::Linear, 0, 0}, CurvePoint{Ease::Linear, 0.25f, 0.25f},
        CurvePoint{Ease::Linear, 1, 1}, CurvePoint{Ease::EaseInOutQuad, 0, 0},
        CurvePoint{Ease::EaseInOutQuad, 0.25f, 0.125f}, CurvePoint{Ease::EaseInOutQuad, 0.5f, 0.5f},
        CurvePoint{Ease::EaseInOutQuad, 0.75f, 0.875f}, CurvePoint{Ease::EaseInOutQuad, 1, 1},
        CurvePoint{Ease::EaseInOutBack, 0, 0}, CurvePoint{Ease::EaseInOutBack, 0.25f, -0.0996818f},
        CurvePoint{Ease::EaseInOutBack, 0.5f, 0.5f},
        CurvePoint{Ease::EaseInOutBack, 0.75f, 1.0996818f}, CurvePoint{Ease::EaseInOutBack, 1, 1}));

class EveryCurve : public ::testing::TestWithParam<Ease> {};

// The in-out curves are point-symmetric about the middle; ping-pong relies on that so the way
// back mirrors the way there.
TEST_P(EveryCurve, IsSymmetricAboutTheMiddle) {
  for (int i = 0; i <= 20; ++i) {
    const float t = static_cast<float>(i) / 20;
    EXPECT_NEAR(easeProgress(GetParam(), 1 - t), 1 - easeProgress(GetParam(), t), 1e-5f) << t;
  }
}

TEST_P(EveryCurve, EaseGivesStartAndEndExactly) {
  // 7.3 + (-2.9 - 7.3) * 1 rounds to a float next to -2.9f, not onto it.
  EXPECT_EQ(ease(GetParam(), 7.3f, -2.9f, 0), 7.3f);
  EXPECT_EQ(ease(GetParam(), 7.3f, -2.9f, 1), -2.9f);
}

INSTANTIATE_TEST_SUITE_P(Curves, EveryCurve,
                         ::testing::Values(Ease::Linear, Ease::EaseInOutQuad, Ease::EaseInOutBack));

TEST(Easing, BackOvershootsBothEndsByAboutTenPercent) {
  // Started at the opposite ends, so the first samples replace them.
  float lo = 1, hi = 0;
  for (int i = 0; i <= 10000; ++i) {
    const float v = easing::easeInOutBack(static_cast<float>(i) / 10000);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  EXPECT_NEAR(lo, -0.10015f, 1e-4f);
  EXPECT_NEAR(hi, 1.10015f, 1e-4f);
}

TEST(Easing, QuadStaysInsideAndNeverTurnsBack) {
  // Starting at 0 also rules out values below the range.
  float prev = 0;
  for (int i = 0; i <= 1000; ++i) {
    const float v = easing::easeInOutQuad(static_cast<float>(i) / 1000);
    EXPECT_GE(v, prev);
    EXPECT_LE(v, 1.0f);
    prev = v;
  }
}

TEST(Easing, EaseMapsProgressOntoTheRange) {
  // Progress 0.125 over 10..20 adds 1.25. Descending ranges work too: 5 - 10 * 0.75 = -2.5. The
  // back curve first dips below its start, to about 9.
  EXPECT_FLOAT_EQ(ease(Ease::EaseInOutQuad, 10, 20, 0.25f), 11.25f);
  EXPECT_FLOAT_EQ(ease(Ease::Linear, 5, -5, 0.75f), -2.5f);
  EXPECT_LT(ease(Ease::EaseInOutBack, 10, 20, 0.25f), 10.0f);
}

}  // namespace
}  // namespace engine
