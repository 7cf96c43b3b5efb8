// The bot wins every level on nearly every seed: gift boxes pay points or seconds at random, so a
// level whose win hangs on their luck shows here as lost seeds. Release suite only: it plays
// every level twenty times.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "tests/system/run_game.h"

namespace {

using testing_support::makeTempDir;
using testing_support::readFile;
using testing_support::runGame;

constexpr int kSeeds = 20;
constexpr int kMostLost = 1;

class EveryLevelOnEverySeed : public ::testing::TestWithParam<int> {};

TEST_P(EveryLevelOnEverySeed, TheBotWinsAllButOneSeedAtMost) {
  const int level = GetParam();
  std::string lost;
  int lostCount = 0;
  for (int seed = 1; seed <= kSeeds; ++seed) {
    const std::string dir = makeTempDir();
    const std::string report = dir + "/report.json";
    const auto r =
        runGame({"--headless", "--level", std::to_string(level), "--autoplay", "--seed",
                 std::to_string(seed), "--seconds", "200", "--data-dir", dir, "--report", report});
    ASSERT_EQ(r.status, 0) << "seed " << seed << ": " << r.err;
    const auto j = nlohmann::json::parse(readFile(report));
    if (j["points"].get<int>() < j["target"].get<int>()) {
      ++lostCount;
      lost += " seed " + std::to_string(seed) + ": " + std::to_string(j["points"].get<int>()) +
              " of " + std::to_string(j["target"].get<int>()) + ";";
    }
  }
  EXPECT_LE(lostCount, kMostLost) << "lost" << lost;
}

INSTANTIATE_TEST_SUITE_P(Levels, EveryLevelOnEverySeed, ::testing::Range(1, 46),
                         [](const auto& p) { return "Level" + std::to_string(p.param); });

}  // namespace
