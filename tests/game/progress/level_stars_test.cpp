// Stars for a finished level: thresholds authored per level, or derived from the target.
#include "game/progress/level_stars.h"

#include <gtest/gtest.h>

namespace game {
namespace {

struct Case {
  int two, three;  // authored thresholds (0: none)
  int target, points;
  int stars;
};

class StarsFor : public ::testing::TestWithParam<Case> {};

TEST_P(StarsFor, Points) {
  const Case& c = GetParam();
  LevelStars s;
  s.TwoStars = c.two;
  s.ThreeStars = c.three;
  EXPECT_EQ(s.starsFor(c.points, c.target), c.stars)
      << "two " << c.two << " three " << c.three << " target " << c.target << " points " << c.points;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StarsFor,
    ::testing::Values(
        // Authored: 100 target, 150 and 200 for more.
        Case{150, 200, 100, 99, 0}, Case{150, 200, 100, 100, 1}, Case{150, 200, 100, 149, 1},
        Case{150, 200, 100, 150, 2}, Case{150, 200, 100, 199, 2}, Case{150, 200, 100, 200, 3},
        Case{150, 200, 100, 5000, 3},
        // None authored: a quarter and a half over the target.
        Case{0, 0, 100, 124, 1}, Case{0, 0, 100, 125, 2}, Case{0, 0, 100, 150, 3},
        // Thresholds not above what comes before are not taken: derived ones stand instead.
        Case{90, 80, 100, 100, 1}, Case{130, 120, 100, 130, 2}, Case{130, 120, 100, 150, 3},
        // A target of nothing (or below) still takes points past it for more stars.
        Case{0, 0, 0, 0, 1}, Case{0, 0, 0, 1, 2}, Case{0, 0, 0, 2, 3}, Case{0, 0, -5, -5, 1},
        // Negative points (sour blocks) below the target earn none.
        Case{150, 200, 100, -40, 0}));

}  // namespace
}  // namespace game
