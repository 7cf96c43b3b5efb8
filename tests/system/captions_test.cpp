// Captions for the sounds that mean something, in whole headless runs: the report lists what
// was shown, in order, in the player's language, and nothing while the option is off.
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

// Level 2 at the default seed: the shot at frame 600 pulls in a clock (+5 s), the one at 700 a
// sweet (+10), the one at 800 meets nothing; the level then runs out of time.
constexpr const char* kShots =
    "600 key-down space\n601 key-up space\n"
    "700 key-down space\n701 key-up space\n"
    "800 key-down space\n801 key-up space\n";
constexpr long kFrames = 3300;

std::vector<std::string> captionsOf(const std::string& settings, const std::string& lang) {
  const std::string dir = makeTempDir();
  writeFile(dir + "/settings.json", settings);
  writeFile(dir + "/input.txt", kShots);
  const auto r = runGame({"--headless", "--level", "2", "--frames", std::to_string(kFrames),
                          "--input", dir + "/input.txt", "--report", dir + "/report.json",
                          "--data-dir", dir, "--lang", lang});
  EXPECT_EQ(r.status, 0) << r.err;
  const auto report = nlohmann::json::parse(readFile(dir + "/report.json"));
  EXPECT_EQ(report["time"], 0) << "the level ran out of time";
  return report.at("captions").get<std::vector<std::string>>();
}

constexpr const char* kOn = R"({"version": 1, "play": {"captions": true}})";

struct Words {
  const char* lang;
  std::vector<std::string> expected;
};

class CaptionsRun : public ::testing::TestWithParam<Words> {};

// Every caption starts with the note that marks it as a sound; the clock's last five seconds
// count down under the HUD before the result.
TEST_P(CaptionsRun, ListsTheCatchesTheMissTheLastSecondsAndTheResultInOrder) {
  const Words& w = GetParam();
  EXPECT_EQ(captionsOf(kOn, w.lang), w.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, CaptionsRun,
    testing::Values(Words{"en",
                          {"♪ Catch +5 s", "♪ Catch +10", "♪ Miss", "♪ 5 s left", "♪ 4 s left",
                           "♪ 3 s left", "♪ 2 s left", "♪ 1 s left", "♪ Time up"}},
                    Words{"de",
                          {"♪ Fang +5 s", "♪ Fang +10", "♪ Daneben", "♪ Noch 5 s", "♪ Noch 4 s",
                           "♪ Noch 3 s", "♪ Noch 2 s", "♪ Noch 1 s", "♪ Zeit um"}}),
    [](const testing::TestParamInfo<Words>& p) { return std::string(p.param.lang); });

TEST(CaptionsOff, TheSameRunListsNone) {
  EXPECT_TRUE(captionsOf(R"({"version": 1})", "en").empty());
  EXPECT_TRUE(captionsOf(R"({"version": 1, "play": {"captions": false}})", "de").empty());
}

}  // namespace
