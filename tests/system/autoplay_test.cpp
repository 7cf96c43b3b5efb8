// Every level must be winnable: the bot plays each one through the built game and must win it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/system/run_game.h"

namespace {

using testing_support::makeTempDir;
using testing_support::readFile;
using testing_support::runGame;

class EveryLevel : public ::testing::TestWithParam<int> {};

TEST_P(EveryLevel, TheBotWinsIt) {
  const int level = GetParam();
  const std::string dir = makeTempDir();
  const std::string report = dir + "/report.json";
  // Long enough for the loading screen, the countdown and any clock the level can reach.
  const auto r = runGame({"--headless", "--level", std::to_string(level), "--autoplay", "--seconds",
                          "200", "--data-dir", dir, "--report", report});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto j = nlohmann::json::parse(readFile(report));
  EXPECT_GE(j["points"].get<int>(), j["target"].get<int>());
  EXPECT_EQ(j["maxAllowLevel"], level + 1) << "a win unlocks the next level";
}

INSTANTIATE_TEST_SUITE_P(Levels, EveryLevel, ::testing::Range(1, 46),
                         [](const auto& p) { return "Level" + std::to_string(p.param); });

}  // namespace
