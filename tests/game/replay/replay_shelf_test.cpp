/*
 * Checks the folder of kept replays by storing small made-up runs in a temporary folder and
 * listing them again: which runs survive the bound, how files are named, and what happens to a
 * file that cannot be read. A last test covers the ordering that decides which of two results is
 * better, without touching the disk.
 */
#include "game/replay/replay_shelf.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using game::ReplayData;
using game::ReplayShelf;

// The number is padded to four digits after the hour, so 60 gives 20270103-010060 rather than a
// carried minute; as text the stamps still sort in the order of the numbers. More than 50 points
// makes a won run with 2 stars.
ReplayData run(const std::string& level, int points, int second) {
  ReplayData r;
  r.gameVersion = "1";
  r.level = level;
  r.levelHash = "0";
  r.recorded = fmt::format("20270103-01{:04d}", second);
  r.frames = {1.0f / 60};
  r.result = {points, points > 50 ? 2 : 0, 3, points > 50, false};
  return r;
}

TEST(ReplayShelf, KeepsTheBoundDroppingTheOldestButNeverALevelsBest) {
  const testing_support::TempFolder temp("replay-shelf");
  const fs::path folder = ReplayShelf::folderIn(temp.path());
  // Level1's best is the very first run, the oldest of all; Level2's is in the middle.
  ReplayShelf::store(folder, run("Level1", 500, 0));
  // Level1's later runs score 1 to 60, below the first run's 500, so none of them takes over as
  // its best.
  for (int i = 1; i <= 60; ++i)
    ReplayShelf::store(folder, run(i == 30 ? "Level2" : "Level1", i == 30 ? 90 : i, i));
  const auto kept = ReplayShelf::list(folder);
  EXPECT_EQ(kept.size(), ReplayShelf::kMostKept);
  std::set<std::string> stamps;
  for (const auto& k : kept) stamps.insert(k.recorded);
  EXPECT_TRUE(stamps.count("20270103-010000")) << "the best of Level1 went";
  EXPECT_TRUE(stamps.count("20270103-010030")) << "the only run of Level2 went";
  // The newest are there; what went were the oldest others.
  EXPECT_TRUE(stamps.count("20270103-010060"));
  EXPECT_FALSE(stamps.count("20270103-010001"));
  EXPECT_EQ(ReplayShelf::list(folder, "Level2").size(), 1u);
}

TEST(ReplayShelf, NamesAreTheGamesOwnAndADamagedFileIsLeftAlone) {
  const testing_support::TempFolder temp("replay-shelf");
  const fs::path folder = ReplayShelf::folderIn(temp.path());
  const fs::path a = ReplayShelf::store(folder, run("Level3", 10, 5));
  // Same level and stamp as the run before: the second file gets the suffix -2 instead of
  // replacing the first.
  const fs::path b = ReplayShelf::store(folder, run("Level3", 10, 5));  // the same second
  EXPECT_EQ(a.filename(), "Level3-20270103-010005.cbreplay");
  EXPECT_EQ(b.filename(), "Level3-20270103-010005-2.cbreplay");
  std::ofstream(folder / "Level3-broken.cbreplay") << "{";
  EXPECT_EQ(ReplayShelf::list(folder).size(), 2u);
  EXPECT_TRUE(fs::exists(folder / "Level3-broken.cbreplay"));
  // A name from elsewhere never becomes a path.
  EXPECT_THROW(ReplayShelf::store(folder, run("../Level3", 10, 6)), std::runtime_error);
  EXPECT_FALSE(fs::exists(fs::path(temp.path()) / "Level3-20270103-010006.cbreplay"));
}

// In the first three checks the loser is ahead in a later field, as 9 points with 3 stars against
// 10 with none, so the order of the fields decides. Equal results are not better either way.
TEST(ReplayShelf, ABetterRunHasMorePointsThenStarsThenTime) {
  EXPECT_TRUE(ReplayShelf::better({10, 0, 0, false, false}, {9, 3, 50, true, false}));
  EXPECT_TRUE(ReplayShelf::better({10, 2, 0, true, false}, {10, 1, 50, true, false}));
  EXPECT_TRUE(ReplayShelf::better({10, 2, 5, true, false}, {10, 2, 4, true, false}));
  EXPECT_FALSE(ReplayShelf::better({10, 2, 5, true, false}, {10, 2, 5, true, false}));
}

}  // namespace
