#include "game/screens/level_grid.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <ostream>
#include <string>

#include "game/progress/level_scores.h"
#include "tests/support/game_fixture.h"

namespace {

using game::LevelCell;
using game::LevelGrid;

struct PageCase {
  const char* name;
  int reached;  // the highest level open
  int page;
  int firstLocked;  // the index of the first locked cell; 15 when none is
  std::array<int, LevelGrid::kCellsPerPage> stars;
};
void PrintTo(const PageCase& c, std::ostream* os) { *os << c.name; }

class LevelGridPages : public testing_support::GameFixture,
                       public ::testing::WithParamInterface<PageCase> {
 protected:
  LevelGridPages() {
    // Records of won levels; 13 and 20 lie beyond a progress of 12 (a levels.xml older than
    // scores.json), and their stars must not show on a locked button.
    constexpr std::array<std::array<int, 2>, 6> kWon{
        {{1, 3}, {5, 1}, {12, 2}, {13, 2}, {20, 3}, {45, 1}}};
    for (const auto& [level, stars] : kWon) scores().RecordLevel(level, 100, stars);
    scores().RecordLevel(7, 10, 0);  // finished, lost
  }
};

TEST_P(LevelGridPages, CellsOpenTheirLevelLockBeyondTheProgressAndShowTheirStars) {
  const PageCase& c = GetParam();
  const LevelGrid grid(engine(), c.reached);
  const int first = LevelGrid::firstLevel(c.page);
  for (int i = 0; i < LevelGrid::kCellsPerPage; ++i) {
    const LevelCell cell = grid.cell(first, i);
    EXPECT_EQ(cell.level, (c.page - 1) * 15 + i + 1) << "cell " << i;
    EXPECT_EQ(cell.locked, i >= c.firstLocked) << "cell " << i;
    EXPECT_EQ(cell.stars, c.stars[static_cast<std::size_t>(i)]) << "cell " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Progress, LevelGridPages,
    ::testing::Values(
        PageCase{"NothingPlayedYet", 0, 1, 0, {}},
        PageCase{"FirstPageOpenTo12", 12, 1, 12, {3, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0}},
        PageCase{"SecondPageBeyondTheProgress", 12, 2, 0, {}},
        PageCase{"FirstPageAllOpenShowsEveryRecord",
                 16,
                 1,
                 15,
                 {3, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 2, 2, 0, 0}},
        PageCase{"SecondPageFirstOpen", 16, 2, 1, {}},
        PageCase{"ThirdPageAllButTheLast", 44, 3, 14, {}},
        PageCase{"ThirdPageAllOpen", 45, 3, 15, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
        PageCase{"AProgressPastTheLastLevel", 99, 2, 15, {0, 0, 0, 0, 3}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(LevelGridWords, EachPageKnowsItsFirstLevelAndSaysWhichOfHowManyItIs) {
  struct Page {
    int page, first;
    const char* text;
  };
  for (const Page p : {Page{1, 1, "1/3"}, Page{2, 16, "2/3"}, Page{3, 31, "3/3"}}) {
    EXPECT_EQ(LevelGrid::firstLevel(p.page), p.first);
    EXPECT_EQ(LevelGrid::pageOf(p.first), p.page);
    EXPECT_EQ(LevelGrid::pageOf(p.first + LevelGrid::kCellsPerPage - 1), p.page) << "its last";
    EXPECT_EQ(LevelGrid::pageText(p.page), p.text);
  }
  EXPECT_EQ(LevelGrid::kPages * LevelGrid::kCellsPerPage, LevelGrid::kLevelCount);
  EXPECT_EQ(LevelGrid::label(7), "7");
  EXPECT_EQ(LevelGrid::label(45), "45");
}

}  // namespace

namespace {

// A finished level's button carries its best run's points, whichever record holds it; a level
// never finished, or locked, carries none.
TEST(LevelGridBest, IsTheBestOfBothRecordsOfAnOpenFinishedLevel) {
  testing_support::GameRun run;
  game::LevelScores& scores = run.scores();
  scores.RecordLevel(1, 120, 1);  // its own record alone
  scores.RecordLevel(2, 90, 2);   // the assisted one higher
  scores.RecordLevel(2, 140, 3, true);
  scores.RecordLevel(3, 200, 3);  // its own higher
  scores.RecordLevel(3, 80, 1, true);
  scores.RecordLevel(4, -20, 0);  // lost, below zero
  scores.RecordLevel(6, 50, 1);   // beyond the progress
  const LevelGrid grid(run.engine(), 5);
  const std::optional<int> best[] = {120, 140, 200, -20, std::nullopt, std::nullopt};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(grid.cell(1, i).best, best[i]) << "level " << i + 1;
}

}  // namespace
