// The player's totals: counted from a level the bot plays, stored in stats.json with what the
// file held, read back from damaged files with the place of the fault.
#include "game/stats/play_stats.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "game/autoplay/auto_player.h"
#include "game/play/rotate_cannon.h"
#include "game/play/score.h"
#include "game/progress/progress_save.h"
#include "game/progress/xml_helper.h"
#include "tests/support/game_fixture.h"

namespace {

using game::Counter;
using game::PlayStats;
using game::PlayTotals;

// The seven values fill PlayTotals by position, so this parameter order has to match the order of
// the Counter values: totals(0, 0, 0, 0, 0, 3, 0) is three bombsBurst.
PlayTotals totals(int won, int sweets, int clocks, int gifts, int sours, int bombs, int seconds) {
  return PlayTotals{{won, sweets, clocks, gifts, sours, bombs, seconds}};
}

// A file that can't be opened reads as an empty string rather than failing here;
// PlayTotals::fromText then refuses that text as not valid JSON.
std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The stream is a temporary, so it is flushed and closed by the end of the statement and the bytes
// can be read on the next line. What the file held before is replaced.
void writeText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

/// The real second level (seven sweets, two clocks) played by the bot to its end.
class PlayStatsRun : public testing_support::GameFixture {
 protected:
  // Built anew on each call, so it follows persistentDataPath when a test points that elsewhere.
  std::string file() { return engine().platform().persistentDataPath + "/stats.json"; }
  PlayStats& stats() { return PlayStats::of(engine()); }

  /// Plays Level2 to its end; returns the frames of play (from "GO!" to the end).
  int playLevel2() { return playLevel("Level2"); }
  // Steps the scene frame by frame with the bot in charge and counts the frames on which
  // allowStartGame is set. The tallies are left in stats() for the test to look at.
  int playLevel(const std::string& scene) {
    engine().addModule(std::make_unique<game::AutoPlayer>(engine()));
    engine().loadScene(scene);
    frames(1);
    // Held for the whole run, so the scene with this cannon has to stay loaded until the loop is
    // over.
    const auto* cannon = object("Cannon").getComponent<game::RotateCannon>();
    const auto state = [&] { return cannon->state(); };
    int played = 0;
    bool started = false;
    // At most 12000 frames, 200 seconds at 60 a second, so a level that never ends can't hang the
    // test.
    for (int i = 0; i < 60 * 200; ++i) {
      frames(1);
      const bool on = state().allowStartGame;
      if (on) ++played;
      if (on) started = true;
      // allowStartGame is also false before "GO!", so its being off means the end only once it has
      // been on.
      if (started && !on) break;
    }
    frames(5);  // the last catch's block is gone
    // Comes before the tests look at stats.json or SaveError, which depend on the save being done.
    game::finishSaves(engine());
    return played;
  }
  // Counts the objects named prefix1 to prefixN that are still in the scene. A caught one is gone,
  // so with 2 of 7 sweets left the tally should say 5.
  int left(std::string_view prefix, int count) {
    int n = 0;
    for (int i = 1; i <= count; ++i) n += exists(std::string(prefix) + std::to_string(i)) ? 1 : 0;
    return n;
  }
};

TEST_F(PlayStatsRun, ABotWinCountsItsCatchesTimeAndWinOnTopOfTheStoredFile) {
  writeText(file(), totals(4, 100, 10, 3, 2, 7, 600).toText());
  const int playedFrames = playLevel2();
  ASSERT_TRUE(game::Score::Levelcomplied()) << "the bot wins the second level";
  const PlayTotals level = stats().LevelTally();
  EXPECT_EQ(level[Counter::levelsWon], 1);
  EXPECT_EQ(level[Counter::sweetsCaught], 7 - left("Sweet", 7));
  EXPECT_EQ(level[Counter::clocksCaught], 2 - left("Clock", 2));
  EXPECT_GT(level[Counter::sweetsCaught], 0);
  EXPECT_EQ(level[Counter::giftsCaught] + level[Counter::soursCaught] + level[Counter::bombsBurst],
            0);
  // Whole seconds from frames of 1/60 s: 1799 frames give 29. The tally adds up time in its own
  // way, hence the leeway of one second below.
  const int seconds = playedFrames / 60;
  EXPECT_NEAR(level[Counter::secondsPlayed], seconds, 1);

  const PlayTotals stored = PlayTotals::fromText(readText(file()), "stats.json");
  // The file must hold the old totals plus this level's, so a save that merely replaced them would
  // fail here.
  EXPECT_EQ(stored, PlayTotals::sum(totals(4, 100, 10, 3, 2, 7, 600), level));
  EXPECT_EQ(stats().Totals(), stored);
  EXPECT_FALSE(stats().SaveError());
}

TEST_F(PlayStatsRun, NothingIsCountedWhileAReplayPlays) {
  stats().SetReplayPlaying(true);
  playLevel2();
  EXPECT_TRUE(stats().LevelTally().empty());
  EXPECT_TRUE(stats().Totals().empty());
  EXPECT_FALSE(std::filesystem::exists(file()));
}

TEST_F(PlayStatsRun, ATimerBombBurstingByItselfCountsAsABurstNotACatch) {
  playLevel("Level8");  // twelve sweets, a clock and a timer bomb the bot never aims at
  // Shows that the bomb really went off, so the one burst counted below has its cause.
  EXPECT_FALSE(exists("TimerBomb1"));
  EXPECT_EQ(stats().LevelTally()[Counter::bombsBurst], 1);
}

TEST_F(PlayStatsRun, AFailedSaveKeepsItsCountsForTheNextOne) {
  const std::string folder = engine().platform().persistentDataPath;
  // With a regular file where the folder should be, no path below it can be opened, so the save
  // fails whatever rights the test runs with.
  engine().platform().persistentDataPath = folder + "/levels.xml";  // a file, not a folder
  writeText(folder + "/levels.xml", "");
  PlayStats::noteLevelStart(engine());
  PlayStats::notePlay(engine(), 5.5f);
  PlayStats::noteLevelLeft(engine());
  game::finishSaves(engine());
  ASSERT_TRUE(stats().SaveError());
  // The 5.5 seconds show as 5 whole ones, and they stay in the totals although nothing reached the
  // disk.
  EXPECT_EQ(stats().Totals()[Counter::secondsPlayed], 5);

  engine().platform().persistentDataPath = folder;
  PlayStats::noteLevelStart(engine());
  PlayStats::notePlay(engine(), 5.0f);
  PlayStats::noteLevelEnd(engine(), true);
  game::finishSaves(engine());
  EXPECT_FALSE(stats().SaveError());
  // 10 seconds are the 5 from the failed save and the 5 of this level; without the kept counts the
  // file would say 5.
  EXPECT_EQ(PlayTotals::fromText(readText(file()), "stats.json"), totals(1, 0, 0, 0, 0, 0, 10));
  PlayStats::noteLevelEnd(engine(), true);  // told twice at one end: one win
  EXPECT_EQ(stats().Totals()[Counter::levelsWon], 1);
}

TEST(PlayTotalsFile, ReadsBackWhatItWritesAndLeftOutCountersAsZero) {
  // INT_MAX checks that the largest count a counter can hold survives the trip through text.
  const PlayTotals t = totals(1, 2, 3, 4, 5, 6, INT_MAX);
  EXPECT_EQ(PlayTotals::fromText(t.toText(), "stats.json"), t);
  EXPECT_EQ(PlayTotals::fromText(R"({"version": 1, "bombsBurst": 3})", "stats.json"),
            totals(0, 0, 0, 0, 0, 3, 0));
}

TEST(PlayTotalsFile, ADamagedFileIsNamedWithThePlaceOfTheFault) {
  struct Case {
    const char* bytes;
    const char* message;
  };
  // Each message is only a part to be found in the whole one. 4294967296 is 2^32, which would
  // become 0 if cut to 32 bits, and 1e400 is beyond the range of a double.
  const std::vector<Case> cases = {
      {"", "stats.json: not valid JSON"},
      {"{\"version\": 1, \"levelsWon\": ", "stats.json: not valid JSON"},
      {"[1, 2]", "stats.json: "},
      {R"({"levelsWon": 3})", "stats.json: version"},
      {R"({"version": 2, "levelsWon": 3})", "version is 2"},
      {R"({"version": 1, "levelsWon": -1})", "stats.json: levelsWon is -1, expected at least 0"},
      {R"({"version": 1, "sweetsCaught": 2.5})",
       "stats.json: sweetsCaught is 2.5, expected a whole"},
      {R"({"version": 1, "clocksCaught": "7"})",
       "stats.json: clocksCaught is \"7\", expected a whole"},
      {R"({"version": 1, "secondsPlayed": 4294967296})", "stats.json: secondsPlayed is 4294967296"},
      {R"({"version": 1, "bombsBurst": 1e400})", "bombsBurst is 1e400"},
      {R"({"version": 1, "giftsCaught": null})", "stats.json: giftsCaught is null"},
  };
  for (const Case& c : cases) {
    try {
      (void)PlayTotals::fromText(c.bytes, "stats.json");
      // Doesn't stop the loop, so the remaining rows are still tried.
      ADD_FAILURE() << "read without complaint: " << c.bytes;
    } catch (const game::XmlError& err) {
      EXPECT_EQ(err.kind(), game::XmlError::Kind::Damaged) << c.bytes;
      EXPECT_NE(std::string(err.what()).find(c.message), std::string::npos)
          << c.bytes << " -> " << err.what();
      EXPECT_EQ(std::string(err.what()).find('\n'), std::string::npos) << "one line";
    }
  }
}

TEST(PlayTotalsFile, CountersStopAtTheLargestInt) {
  PlayTotals t = totals(INT_MAX - 1, 0, 0, 0, 0, 0, 0);
  // INT_MAX - 1 + 5 would overflow a signed int, which is undefined; the counter has to stop at
  // the limit instead.
  t.add(Counter::levelsWon, 5);
  EXPECT_EQ(t[Counter::levelsWon], INT_MAX);
  EXPECT_EQ(PlayTotals::sum(t, t)[Counter::levelsWon], INT_MAX);
}

/// Saves straight through PlayStats::store, as two copies of the game would one after the other.
class PlayStatsStore : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "candybeam-stats-XXXXXX").string();
    // mkdtemp writes the real name over the X's in place, so pattern must be a writable buffer and
    // holds the folder's path afterwards.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    file = dir + "/stats.json";
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  PlayTotals stored() { return PlayTotals::fromText(readText(file), file); }
  std::string dir, file;
};

TEST_F(PlayStatsStore, TwoCopiesSavingInTurnKeepEachOthersCounts) {
  writeText(file, totals(10, 50, 5, 1, 1, 2, 300).toText());
  game::SaveReport report;
  // Both copies read 10 wins; one wins twice, the other once.
  PlayStats::store(file, totals(2, 9, 0, 0, 0, 0, 120), totals(12, 59, 5, 1, 1, 2, 420), report);
  // This copy's own total of 11 wins is already behind the 12 in the file. Only its one new win is
  // added, giving 13, and likewise 50 + 9 + 4 = 63 sweets.
  PlayStats::store(file, totals(1, 4, 1, 0, 0, 1, 60), totals(11, 54, 6, 1, 1, 3, 360), report);
  EXPECT_EQ(stored(), totals(13, 63, 6, 1, 1, 3, 480));
  EXPECT_TRUE(report.lines.empty());
}

TEST_F(PlayStatsStore, ADamagedFileIsKeptAsideAndNothingThisCopyKnewIsLowered) {
  writeText(file, "{\"version\": 1, \"levelsWon\": tru");
  game::SaveReport report;
  // This copy had read 10 wins before the file went bad, and won one since.
  PlayStats::store(file, totals(1, 0, 0, 0, 0, 0, 30), totals(11, 0, 0, 0, 0, 0, 330), report);
  // The new counts alone would give 1 win; the copy's known total of 11 takes the place of what
  // can't be read.
  EXPECT_EQ(stored(), totals(11, 0, 0, 0, 0, 0, 330));
  EXPECT_EQ(readText(file + ".damaged"), "{\"version\": 1, \"levelsWon\": tru");
  ASSERT_EQ(report.lines.size(), 1u);
  EXPECT_NE(report.lines[0].find("stats.json"), std::string::npos) << report.lines[0];
}

TEST_F(PlayStatsStore, AMissingFileStartsFromWhatThisCopyCounted) {
  game::SaveReport report;
  // The new counts and the known totals are the same here, and the file must hold them once, not
  // doubled to 2 wins.
  PlayStats::store(file, totals(1, 3, 0, 0, 0, 0, 40), totals(1, 3, 0, 0, 0, 0, 40), report);
  EXPECT_EQ(stored(), totals(1, 3, 0, 0, 0, 0, 40));
}

}  // namespace
