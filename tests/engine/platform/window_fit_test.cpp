// Where the window opens: whole on the screen, centred in its usable part.
#include "engine/platform/window_fit.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

struct Fit {
  const char* name;
  int width, height;
  WindowPlacement usable;
  WindowPlacement expected;
};

TEST(WindowFit, TheWindowIsWholeOnTheScreenAndCentred) {
  const Fit cases[] = {
      {"fits: kept, centred", 1280, 720, {0, 0, 1920, 1080}, {320, 180, 1280, 720}},
      {"twice the screen: halved", 3840, 2160, {0, 0, 1920, 1080}, {0, 0, 1920, 1080}},
      // A panel at the top: the usable part is lower and shorter; the shape is kept.
      {"below a panel", 3840, 2160, {0, 32, 1920, 1048}, {28, 32, 1863, 1048}},
      {"too wide only", 4000, 500, {0, 0, 2000, 1000}, {0, 375, 2000, 250}},
      {"exactly the screen", 1920, 1080, {0, 0, 1920, 1080}, {0, 0, 1920, 1080}},
      // A second screen to the right of the first.
      {"screen not at 0,0", 800, 600, {1920, 0, 1280, 1024}, {2160, 212, 800, 600}},
  };
  for (const Fit& c : cases)
    EXPECT_EQ(fitWindow(c.width, c.height, c.usable), c.expected) << c.name;
}

}  // namespace
}  // namespace engine
