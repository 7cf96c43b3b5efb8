// Stars for a finished level: thresholds authored per level, or derived from the target.
#include "game/progress/level_stars.h"

#include <gtest/gtest.h>

#include <climits>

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
        Case{150, 200, 100, -40, 0},
        // A target at the top of the range: the thresholds stop there, and so does the score.
        Case{0, 0, INT_MAX, INT_MAX, 3}, Case{0, 0, INT_MAX - 10, INT_MAX - 1, 1},
        Case{0, 0, INT_MIN, INT_MIN, 1}));

struct Thresholds {
  int two, three;  // authored (0: none)
  int target;
  int wantTwo, wantThree;
};

class ThresholdsFor : public ::testing::TestWithParam<Thresholds> {};

// Sums past the top of int would wrap round to a negative threshold (and are undefined); they
// hold at INT_MAX instead, and nothing within the range moves.
TEST_P(ThresholdsFor, HoldAtTheTopOfTheRange) {
  const Thresholds& c = GetParam();
  LevelStars s;
  s.TwoStars = c.two;
  s.ThreeStars = c.three;
  const auto [two, three] = s.thresholds(c.target);
  EXPECT_EQ(two, c.wantTwo) << "target " << c.target;
  EXPECT_EQ(three, c.wantThree) << "target " << c.target;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ThresholdsFor,
    ::testing::Values(Thresholds{0, 0, 100, 125, 150}, Thresholds{0, 0, -5, 1, 2},
                      Thresholds{0, 0, INT_MIN, 1, 2},
                      Thresholds{0, 0, 1'700'000'000, 2'125'000'000, INT_MAX},
                      Thresholds{0, 0, 1'800'000'000, INT_MAX, INT_MAX},
                      Thresholds{0, 0, INT_MAX - 1, INT_MAX, INT_MAX},
                      Thresholds{0, 0, INT_MAX, INT_MAX, INT_MAX},
                      // Two stars authored at the very top leave no room above them.
                      Thresholds{INT_MAX, 0, 100, INT_MAX, INT_MAX},
                      Thresholds{INT_MAX - 1, 0, 100, INT_MAX - 1, INT_MAX}));

}  // namespace
}  // namespace game
