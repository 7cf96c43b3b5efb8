// The timing assists through the built game, headless: the game's speed, the longer and the
// untimed clock, and the assisted record a result earned with them leaves in scores.json.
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

class AssistRun : public ::testing::Test {
 protected:
  /// One run of level `level` for `frames` frames, starting with the ways to play `play` (the
  /// "play" object of settings.json); the report it leaves.
  nlohmann::json run(int level, long frames, const std::string& play,
                     const std::vector<std::string>& more = {}) {
    writeFile(dir + "/settings.json", R"({"version": 1, "play": )" + play + "}\n");
    std::vector<std::string> args{"--headless",
                                  "--level",
                                  std::to_string(level),
                                  "--frames",
                                  std::to_string(frames),
                                  "--report",
                                  dir + "/report.json",
                                  "--data-dir",
                                  dir};
    args.insert(args.end(), more.begin(), more.end());
    const auto r = runGame(args);
    EXPECT_EQ(r.status, 0) << r.err;
    return nlohmann::json::parse(readFile(dir + "/report.json"));
  }
  nlohmann::json scores() { return nlohmann::json::parse(readFile(dir + "/scores.json")); }
  std::string dir = makeTempDir();
};

// The same frames leave more of the clock at half speed: the countdown and each second last
// twice as long.
TEST_F(AssistRun, AtHalfSpeedTheClockShowsMoreSecondsLeftAfterTheSameFrames) {
  const auto full = run(1, 1500, "{}");
  const auto half = run(1, 1500, R"({"gameSpeed": 50})");
  EXPECT_FLOAT_EQ(full["timeScale"].get<float>(), 1.0f);
  EXPECT_FLOAT_EQ(half["timeScale"].get<float>(), 0.5f);
  EXPECT_LT(full["time"].get<int>(), 60) << "the clock ran at full speed";
  EXPECT_GT(half["time"].get<int>(), full["time"].get<int>());
  EXPECT_LT(half["time"].get<int>(), 60) << "and it runs at half speed too";
}

struct ClockCase {
  const char* name;
  const char* clock;
  int seconds;  ///< on the clock as level 1 (60 s) starts
};

class ClockRun : public AssistRun, public testing::WithParamInterface<ClockCase> {};

TEST_P(ClockRun, TheClockStartsWithTheLevelsSecondsMadeLonger) {
  const auto j = run(1, 400, std::string(R"({"clock": ")") + GetParam().clock + "\"}");
  EXPECT_EQ(j["time"], GetParam().seconds);
}

INSTANTIATE_TEST_SUITE_P(Clocks, ClockRun,
                         testing::Values(ClockCase{"normal", "normal", 60},
                                         ClockCase{"halfAgain", "x1.5", 90},
                                         ClockCase{"twice", "x2", 120}),
                         [](const auto& p) { return std::string(p.param.name); });

// Untimed: left alone, the level is still in play long after its 60 seconds; with the bot
// clearing the candy it ends, and the win is an assisted one.
TEST_F(AssistRun, AnUntimedLevelPlaysOnUntilTheCandyIsGone) {
  const auto idle = run(1, 547 + 60 * 90, R"({"clock": "untimed"})");
  EXPECT_EQ(idle["scene"], "Level1");
  EXPECT_EQ(idle["time"], 60) << "the clock does not run down";
  EXPECT_EQ(idle["stars"], nullptr) << "the level has not ended";

  const auto bot = run(1, 12000, R"({"clock": "untimed"})", {"--autoplay"});
  EXPECT_EQ(bot["stars"], 3) << "it ended once the bot had caught every sweet";
  EXPECT_EQ(bot["assisted"], true);
  EXPECT_EQ(bot["maxAllowLevel"], 2) << "an assisted win unlocks the next level";
}

// An assisted win is stored as the level's assisted record; a later win without an assist
// sits beside it, and neither touches the other.
TEST_F(AssistRun, TheAssistedRecordAndTheOwnOneSitSideBySide) {
  const auto assisted = run(1, 4500, R"({"aimLine": true})", {"--autoplay"});
  EXPECT_EQ(assisted["stars"], 3);
  EXPECT_EQ(assisted["assisted"], true);
  EXPECT_EQ(assisted["levelBest"], nullptr) << "no record of its own yet";
  EXPECT_EQ(assisted["maxAllowLevel"], 2);
  auto s = scores();
  EXPECT_EQ(s["version"], 3);
  ASSERT_EQ(s["levels"]["1"]["runs"].size(), 1u);
  EXPECT_EQ(s["levels"]["1"]["runs"][0]["assisted"], true) << "the run is marked in the table";
  s["levels"]["1"].erase("runs");
  EXPECT_EQ(s["levels"]["1"], nlohmann::json::parse(R"({"assisted": {"best": 100, "stars": 3}})"));

  const auto own = run(1, 4500, "{}", {"--autoplay"});
  EXPECT_EQ(own["assisted"], false);
  EXPECT_EQ(own["levelBest"], 100);
  s = scores();
  ASSERT_EQ(s["levels"]["1"]["runs"].size(), 2u) << "both runs in one table";
  EXPECT_NE(s["levels"]["1"]["runs"][0]["assisted"], s["levels"]["1"]["runs"][1]["assisted"]);
  s["levels"]["1"].erase("runs");
  EXPECT_EQ(
      s["levels"]["1"],
      nlohmann::json::parse(R"({"best": 100, "stars": 3, "assisted": {"best": 100, "stars": 3}})"));
  EXPECT_NE(readFile(dir + "/levels.xml").find("<MaxAllowLevel>2</MaxAllowLevel>"),
            std::string::npos);
}

// With no assist a run leaves the level's own record alone, and its run unmarked.
TEST_F(AssistRun, WithoutAnAssistOnlyTheOwnRecordIsWritten) {
  const auto j = run(1, 4500, "{}", {"--autoplay"});
  EXPECT_EQ(j["assisted"], false);
  auto s = scores();
  ASSERT_EQ(s["levels"]["1"]["runs"].size(), 1u);
  EXPECT_EQ(s["levels"]["1"]["runs"][0]["assisted"], false);
  s["levels"]["1"].erase("runs");
  EXPECT_EQ(s,
            nlohmann::json::parse(R"({"version": 3, "levels": {"1": {"best": 100, "stars": 3}}})"));
}

}  // namespace
