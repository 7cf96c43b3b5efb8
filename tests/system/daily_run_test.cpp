// --daily plays the day's level once the bot has checked it: the report tells the day's target
// and the bot's wins, the verdict is cached for the next start, the levels' progress files stay
// as they were, and a malformed date is refused in one line.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/system/run_game.h"

namespace {

using ::testing::HasSubstr;
using testing_support::makeTempDir;
using testing_support::readFile;
using testing_support::runGame;

// The stream is a temporary, closed at the end of the statement, so the bytes are written before
// the game starts. Binary mode keeps newlines as given, which the later byte comparisons rely on.
// The folder must already exist.
void write(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Both runs share one data folder: the first checks the day's level and plays it, the second can
// only find the verdict the first one left there.
TEST(DailyRun, TheBotPlaysTheCheckedLevelAndTheLevelsProgressStaysAsItWas) {
  const std::string dir = makeTempDir();
  const std::string levels =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<XmlData><MaxAllowLevel>4</MaxAllowLevel>"
      "<BestScore>70</BestScore></XmlData>";
  const std::string scores = R"({"version": 1, "levels": {"3": {"best": 60, "stars": 2}}})";
  write(dir + "/levels.xml", levels);
  write(dir + "/scores.json", scores);
  // A fixed date keeps the test independent of the day it runs on.
  const auto r = runGame({"--headless", "--daily", "2027-01-03", "--autoplay", "--seconds", "90",
                          "--data-dir", dir, "--report", dir + "/report.json"});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto j = nlohmann::json::parse(readFile(dir + "/report.json"));
  EXPECT_EQ(j["scene"], "Daily-2027-01-03");
  const auto& daily = j["daily"];
  EXPECT_EQ(daily["date"], "2027-01-03");
  EXPECT_EQ(daily["target"], j["target"]);
  EXPECT_GE(daily["botWins"].get<int>(), 19);
  EXPECT_LE(daily["botWins"].get<int>(), 20);
  EXPECT_GE(j["points"].get<int>(), daily["target"].get<int>()) << "the bot won it";
  EXPECT_EQ(daily["result"]["points"], j["points"]);
  // The folder held no daily.json, so this win is the first of a streak.
  EXPECT_EQ(daily["streak"], 1);
  // Still the value from levels.xml above; a daily win unlocks nothing.
  EXPECT_EQ(j["maxAllowLevel"], 4);

  EXPECT_EQ(readFile(dir + "/levels.xml"), levels);
  EXPECT_EQ(readFile(dir + "/scores.json"), scores);
  const auto stored = nlohmann::json::parse(readFile(dir + "/daily.json"));
  EXPECT_EQ(stored["days"]["2027-01-03"]["points"], j["points"]);
  EXPECT_EQ(stored["streak"]["lastWon"], "2027-01-03");
  const auto cache = nlohmann::json::parse(readFile(dir + "/daily/2027-01-03.json"));
  EXPECT_EQ(cache["target"], daily["target"]);

  // The next start that day takes the cached verdict.
  const auto again = runGame({"--headless", "--daily", "2027-01-03", "--frames", "10", "--data-dir",
                              dir, "--report", dir + "/again.json"});
  ASSERT_EQ(again.status, 0) << again.err;
  const auto k = nlohmann::json::parse(readFile(dir + "/again.json"));
  // Zero seconds means the check was not run again.
  EXPECT_EQ(k["daily"]["checkSeconds"], 0);
  EXPECT_EQ(k["daily"]["target"], daily["target"]);
}

TEST(DailyRun, AMalformedDateIsRefusedInOneLine) {
  // In turn: a day February lacks, missing leading zeros, no date at all, and a real, well-formed
  // date just before 1970.
  for (const char* date : {"2027-02-30", "2027-1-3", "tomorrow", "1969-12-31"}) {
    const auto r = runGame({"--headless", "--daily", date, "--frames", "5"});
    EXPECT_EQ(r.status, 2) << date;
    EXPECT_THAT(r.err, HasSubstr(date));
    EXPECT_THAT(r.err, HasSubstr("YYYY-MM-DD"));
    // The first newline must be the last character, so there is exactly one line. Empty output
    // would pass here too, since both sides become npos, but the checks above rule it out.
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
  }
}

// Both options choose the scene to start in, so giving them together is a usage error.
TEST(DailyRun, ExcludesAnotherFirstScene) {
  const auto r = runGame({"--headless", "--daily", "--level", "3"});
  EXPECT_EQ(r.status, 2);
  EXPECT_THAT(r.err, HasSubstr("--daily"));
}

}  // namespace
