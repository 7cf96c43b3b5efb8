// Every level must be winnable: the bot plays each one through the built game and must win it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>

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

nlohmann::json playedReport(int level, const std::string& player, int seed) {
  const std::string dir = makeTempDir();
  const std::string report = dir + "/report.json";
  const auto r =
      runGame({"--headless", "--level", std::to_string(level), "--autoplay", player, "--seed",
               std::to_string(seed), "--seconds", "200", "--data-dir", dir, "--report", report});
  EXPECT_EQ(r.status, 0) << r.err;
  return r.status == 0 ? nlohmann::json::parse(readFile(report)) : nlohmann::json{};
}

// The model of a person plays through the same game: a seed repeats its run, other seeds land
// its presses elsewhere, and it is no bot: where the bot takes every sweet, it misses some.
TEST(HumanModel, RepeatsItsRunForASeedAndMissesWhereTheBotDoesNot) {
  constexpr int kLevel = 13;  // three lanes between sour walls: a late press catches a sour blob
  const auto bot = playedReport(kLevel, "bot", 1);
  const auto first = playedReport(kLevel, "human", 1);
  EXPECT_EQ(playedReport(kLevel, "human", 1)["points"], first["points"]);
  std::set<int> points;
  for (int seed = 1; seed <= 4; ++seed)
    points.insert(playedReport(kLevel, "human", seed)["points"].get<int>());
  EXPECT_GT(points.size(), 1u) << "every seed played alike";
  EXPECT_LT(*points.begin(), bot["points"].get<int>());
}

TEST(HumanModel, PlainAutoplayIsTheBotAndAnUnknownPlayerIsAnotherArgument) {
  EXPECT_EQ(playedReport(4, "bot", 3)["points"], [] {
    const std::string dir = makeTempDir();
    const auto r = runGame({"--headless", "--level", "4", "--autoplay", "--seed", "3", "--seconds",
                            "200", "--data-dir", dir, "--report", dir + "/report.json"});
    EXPECT_EQ(r.status, 0) << r.err;
    return nlohmann::json::parse(readFile(dir + "/report.json"))["points"];
  }());
  const auto r = runGame({"--headless", "--frames", "1", "--autoplay", "robot"});
  EXPECT_EQ(r.status, 2) << "robot is no option";
}

}  // namespace
