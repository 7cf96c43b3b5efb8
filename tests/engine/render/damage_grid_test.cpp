#include "engine/render/damage_grid.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

constexpr int kT = DamageGrid::kTile;

// Two frames of a 4 x 3 tile output: what each draws, and what the second one damages.
struct Case {
  const char* name;
  std::vector<PixelRect> first, second;  // boxes drawn, each with its own look
  std::vector<PixelRect> damaged;
};

class DamageGridCases : public ::testing::TestWithParam<Case> {};

TEST_P(DamageGridCases, ComesOutAsTheChangedTiles) {
  const Case& c = GetParam();
  DamageGrid grid;
  const auto frame = [&](const std::vector<PixelRect>& boxes) {
    grid.begin(4 * kT, 3 * kT, 7);
    // A command's look includes where it is, as a real command's hash does.
    for (const PixelRect& b : boxes)
      grid.add(b, static_cast<std::uint64_t>(b.x * 1000003 + b.y * 1009 + b.w * 31 + b.h));
    return grid.finish();
  };
  EXPECT_EQ(frame(c.first), (std::vector<PixelRect>{{0, 0, 4 * kT, 3 * kT}})) << "all at first";
  EXPECT_EQ(frame(c.second), c.damaged);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, DamageGridCases,
    ::testing::Values(
        Case{"still", {{10, 10, 5, 5}}, {{10, 10, 5, 5}}, {}},
        // A box moving within one tile damages that tile only.
        Case{"moved_in_a_tile", {{2, 2, 5, 5}}, {{3, 2, 5, 5}}, {{0, 0, kT, kT}}},
        // Gone from one tile, come to the one beside it: one run of two tiles.
        Case{"moved_across", {{2, 2, 5, 5}}, {{kT + 2, 2, 5, 5}}, {{0, 0, 2 * kT, kT}}},
        // The same run on two rows is one rectangle two rows high.
        Case{"grown_down", {}, {{kT, 0, kT, 2 * kT}}, {{kT, 0, kT, 2 * kT}}},
        // Runs that differ stay apart.
        Case{"apart",
             {},
             {{0, 0, 1, 1}, {3 * kT, 2 * kT, 1, 1}},
             {{0, 0, kT, kT}, {3 * kT, 2 * kT, kT, kT}}},
        // Off the output: nothing.
        Case{"off_the_output", {}, {{-50, -50, 10, 10}}, {}}),
    [](const auto& drawn) { return std::string(drawn.param.name); });

TEST(DamageGrid, ANewSizeOrALostPictureDamagesEverything) {
  DamageGrid grid;
  grid.begin(100, 50, 1);
  (void)grid.finish();
  grid.begin(100, 50, 1);
  EXPECT_TRUE(grid.finish().empty());
  grid.invalidate();
  grid.begin(100, 50, 1);
  EXPECT_EQ(grid.finish(), (std::vector<PixelRect>{{0, 0, 100, 50}}));
  grid.begin(120, 50, 1);
  EXPECT_EQ(grid.finish(), (std::vector<PixelRect>{{0, 0, 120, 50}}));
  grid.begin(120, 50, 2);  // another background
  EXPECT_EQ(grid.finish().size(), 1u);
}

}  // namespace
}  // namespace engine
