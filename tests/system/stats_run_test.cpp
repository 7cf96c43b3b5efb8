// The statistics through the built game: one switch reaches them in both menus, their way back
// returns to the main screen, and New game still starts the first level from there.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/system/run_game.h"

namespace {

using testing_support::makeTempDir;
using testing_support::readFile;
using testing_support::runGame;
using testing_support::writeFile;

struct SwitchCase {
  const char* menu;
  std::vector<int> taps;  // the statistics, their way back, New game
};
void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.menu; }

class StatsBySwitch : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(StatsBySwitch, TheOneSwitchOpensTheStatisticsAndComesBack) {
  const SwitchCase& c = GetParam();
  const std::string dir = makeTempDir();
  writeFile(dir + "/settings.json", R"({"version": 1, "play": {"switch": "one", "scanMs": 500}})");
  writeFile(dir + "/stats.json", R"({"version": 1, "levelsWon": 2})");
  std::string script;
  for (const int f : c.taps)
    script += std::to_string(f) + " key-down space\n" + std::to_string(f + 1) + " key-up space\n";
  writeFile(dir + "/input.txt", script);
  const std::string report = dir + "/report.json";
  const auto r =
      runGame({"--headless", "--menu", c.menu, "--frames", "520", "--seed", "1", "--size",
               "1280x720", "--input", dir + "/input.txt", "--report", report, "--data-dir", dir});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(nlohmann::json::parse(readFile(report))["scene"], "Level1");
  EXPECT_EQ(nlohmann::json::parse(readFile(dir + "/stats.json"))["levelsWon"], 2)
      << "showing the totals changes nothing";
}

INSTANTIATE_TEST_SUITE_P(
    Menus, StatsBySwitch,
    ::testing::Values(
        // The statistics are sixth in the touch menu's reading order (in the row of How to play,
        // after "My levels" and the daily level); back on the main screen the highlight starts
        // again on New game.
        SwitchCase{"touch", {210, 280, 370}},
        // Eighth on the panel menu's main panel; back there the highlight is on them again,
        // then on the daily level and "My levels", then round to New game.
        SwitchCase{"panel", {255, 290, 430}}),
    [](const auto& p) { return std::string(p.param.menu); });

}  // namespace
