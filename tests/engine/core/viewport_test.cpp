// The screen's viewport: the whole output, and the part of it the retained widgets lay out in
// (the immediate-mode GUI and the world use the whole output; their tests pin that).
#include "engine/core/viewport.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

struct FitCase {
  const char* name;
  int width, height;
  Rect area;
};

class ViewportFitTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(ViewportFitTest, WidgetAreaIsTheLargestCentredPhoneShape) {
  const FitCase& c = GetParam();
  const Viewport v = Viewport::fit(c.width, c.height);
  EXPECT_EQ(v.width, c.width);
  EXPECT_EQ(v.height, c.height);
  EXPECT_EQ(v.widgetArea, c.area);
}

INSTANTIATE_TEST_SUITE_P(Outputs, ViewportFitTest,
                         ::testing::Values(
                             // From 16:10 to 21:9 the widgets have the whole output.
                             FitCase{"reference", 1920, 1080, {0, 0, 1920, 1080}},
                             FitCase{"window", 1280, 720, {0, 0, 1280, 720}},
                             FitCase{"uhd", 3840, 2160, {0, 0, 3840, 2160}},
                             FitCase{"exactly_16_10", 1920, 1200, {0, 0, 1920, 1200}},
                             FitCase{"exactly_21_9", 2520, 1080, {0, 0, 2520, 1080}},
                             FitCase{"phone_20_9", 2400, 1080, {0, 0, 2400, 1080}},
                             // Just past either end: a pixel's difference, rounded to whole pixels.
                             FitCase{"just_narrower_than_16_10", 1919, 1200, {0, 0, 1919, 1199}},
                             FitCase{"just_wider_than_21_9", 2522, 1080, {1, 0, 2520, 1080}},
                             // Narrower: full width, centred between bands above and below.
                             FitCase{"four_by_three", 800, 600, {0, 50, 800, 500}},
                             FitCase{"smallest", 640, 480, {0, 40, 640, 400}},
                             FitCase{"portrait", 640, 900, {0, 250, 640, 400}},
                             FitCase{"portrait_phone", 1080, 1920, {0, 622, 1080, 675}},
                             FitCase{"square_odd_band", 1001, 1000, {0, 187, 1001, 626}},
                             // Wider: full height, centred between bands at the sides.
                             FitCase{"double_wide", 3840, 1080, {660, 0, 2520, 1080}},
                             FitCase{"band_strip", 1000, 100, {383, 0, 233, 100}}),
                         [](const auto& param) { return std::string(param.param.name); });

// A size of nothing (a minimised window) is taken as one pixel rather than divided by.
TEST(ViewportTest, EmptyOutputCountsAsOnePixel) {
  const Viewport v = Viewport::fit(0, -5);
  EXPECT_EQ(v.width, 1);
  EXPECT_EQ(v.height, 1);
  EXPECT_EQ(v.widgetArea, (Rect{0, 0, 1, 1}));
}

}  // namespace
}  // namespace engine
