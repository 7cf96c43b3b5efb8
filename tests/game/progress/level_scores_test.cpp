/*
 * Tests the record store behind scores.json: what a finished run changes in memory and on disk,
 * how damaged or older files are read, and what happens when several copies of the game save into
 * one folder. A test puts bytes into the file, calls LoadScores or RecordLevel and compares the
 * store's tables with the file parsed again. RecordLevel saves in the same call and takes in what
 * the file holds, so it needs no load before it. A load does not write; damaged and older files
 * are kept aside at the next save. Failed saves are reported through SaveError.
 */
#include "game/progress/level_scores.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/gui/screen_notice.h"
#include "game/progress/xml_helper.h"
#include "tests/support/game_fixture.h"
#include "tests/support/hostile_json.h"

namespace {

namespace fs = std::filesystem;
using game::LevelRecord;
using game::LevelScores;

// The helpers go past the store to the raw bytes of scores.json, so that a test can plant a file
// or check the exact one written.
class LevelScoresTest : public testing_support::GameFixture {
 protected:
  [[nodiscard]] std::string folder() { return engine().platform().persistentDataPath; }
  [[nodiscard]] std::string file() { return folder() + "/scores.json"; }
  [[nodiscard]] static std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  static void write(const std::string& path, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes are on disk before the
    // caller goes on. Binary mode keeps them as given.
    std::ofstream(path, std::ios::binary) << bytes;
  }
  // Parses just the levels' own records, without the assisted ones and the runs. A missing or
  // damaged file makes fromText throw, which fails the test instead of passing for an empty table.
  [[nodiscard]] LevelScores::Table stored() { return LevelScores::fromText(read(file()), file()); }
};

struct FinishedRun {
  int level, points, stars;
};

// A sequence of runs on top of a given file. There has to be at least one run, since the test
// looks at the last one's stars.
struct StoreCase {
  const char* name;
  std::optional<std::string> storedBefore;  ///< the file's bytes before the runs; none: no file
  std::vector<FinishedRun> runs;
  LevelScores::Table expected;  ///< in memory and in the file afterwards
  bool keptAside = false;       ///< the stored bytes end up in scores.json.damaged
};

class StoreTest : public LevelScoresTest, public testing::WithParamInterface<StoreCase> {};

TEST_P(StoreTest, EveryFinishedRunIsStoredAndNothingIsEverLowered) {
  const StoreCase& c = GetParam();
  if (c.storedBefore) write(file(), *c.storedBefore);
  scores().LoadScores();
  for (const FinishedRun& r : c.runs) scores().RecordLevel(r.level, r.points, r.stars);

  EXPECT_FALSE(scores().SaveError()) << scores().SaveError().value_or("");
  EXPECT_EQ(scores().Records(), c.expected);
  EXPECT_EQ(stored(), c.expected);
  // Reading the file and writing it again has to give the same bytes. This goes through
  // recordsFromText, as the table from fromText would lose the runs.
  EXPECT_EQ(read(file()), LevelScores::toText(LevelScores::recordsFromText(read(file()), file())))
      << "the game's own layout";
  // LastStars is about the last run and not the record: after 2 stars and then 1 it is 1, while
  // the record stays at 2.
  EXPECT_EQ(scores().LastStars(), c.runs.back().stars);
  if (c.keptAside) {
    EXPECT_EQ(read(file() + ".damaged"), *c.storedBefore);
    // The load has already logged the same fault without the part about the kept file, so the
    // search goes through the lines for the one from the save.
    bool named = false;
    for (const auto& line : logLines())
      named = named || (line.rfind(file() + ": ", 0) == 0 &&
                        line.find("kept the damaged file as " + file() + ".damaged") != std::string::npos);
    EXPECT_TRUE(named) << "one line names the file, the fault and where it went";
  } else {
    EXPECT_FALSE(fs::exists(file() + ".damaged"));
  }
  EXPECT_FALSE(fs::exists(folder() + "/levels.xml")) << "the progress file is not touched";
}

// Points and stars are raised separately: 50 points with 2 stars and then 80 with none gives 80
// and 2, a pair that no single run reached. In the case with a valid stored file, level 7 keeps
// its 300, level 12 passes through untouched and level 2 is added.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoreTest,
    testing::Values(
        StoreCase{"firstWinIsWritten", std::nullopt, {{7, 230, 2}}, {{7, {230, 2}}}},
        StoreCase{"aWorseRunLowersNothing", std::nullopt, {{7, 230, 2}, {7, 120, 1}}, {{7, {230, 2}}}},
        StoreCase{"aLossRaisesTheBestButNotTheStars",
                  std::nullopt,
                  {{3, 50, 2}, {3, 80, 0}},
                  {{3, {80, 2}}}},
        StoreCase{"moreStarsWithFewerPointsKeepsBoth",
                  std::nullopt,
                  {{3, 90, 1}, {3, 60, 2}},
                  {{3, {90, 2}}}},
        StoreCase{"whatAnotherCopyStoredStays",
                  std::string(R"({"version": 1, "levels": {"7": {"best": 300, "stars": 3},
                                  "12": {"best": 5, "stars": 1}}})"),
                  {{7, 230, 2}, {2, 40, 1}},
                  {{2, {40, 1}}, {7, {300, 3}}, {12, {5, 1}}}},
        StoreCase{"aDamagedFileIsKeptAsideAndDefaultsUsed", std::string("{\"version\": 1, \"lev"),
                  {{1, 10, 1}}, {{1, {10, 1}}}, true},
        StoreCase{"starsOutOfRangeIsDamage",
                  std::string(R"({"version": 1, "levels": {"1": {"best": 99, "stars": 9}}})"),
                  {{1, 10, 1}}, {{1, {10, 1}}}, true}),
    [](const auto& p) { return std::string(p.param.name); });

// A damaged file with the message it has to give. The fault stands without the file's name, since
// the test checks it behind the full path in the log and behind a short name from the reader.
struct BadText {
  std::string name;
  std::string bytes;
  std::string fault;  ///< what the message says after the file's name
};

using testing_support::deepJsonIn;
using testing_support::kHugeJsonString;
using testing_support::kQuotedOfHuge;
using testing_support::tooDeepJson;

class BadTextTest : public LevelScoresTest, public testing::WithParamInterface<BadText> {};

/// A version-3 file whose level 7 has `runs` as its record table.
std::string withRuns(const std::string& runs) {
  // The level's own best and stars are valid, so a fault can come only from the table passed in.
  return R"({"version": 3, "levels": {"7": {"best": 30, "stars": 1, "runs": )" + runs + "}}}";
}
/// A run as the game writes it, with `field` (when given) as `value` or left out for none.
std::string run(const std::string& field = "", const std::optional<std::string>& value = {}) {
  // The default empty field matches no name, so run() is a whole valid run; run("stars", "4")
  // changes one field and run("points") leaves one out. Values are raw JSON, so a string brings
  // its own quotes.
  std::string out = "{";
  const std::pair<const char*, const char*> fields[] = {{"points", "30"},
                                                        {"stars", "1"},
                                                        {"timeLeft", "4"},
                                                        {"date", R"("2027-01-03")"},
                                                        {"assisted", "false"}};
  for (const auto& [name, standard] : fields) {
    if (name == field && !value) continue;
    if (out.size() > 1) out += ", ";
    out += std::string("\"") + name + "\": " + (name == field ? *value : standard);
  }
  return out + "}";
}

TEST_P(BadTextTest, LoadingLogsOneLineNamingThePlaceAndKeepsWhatIsInMemory) {
  const BadText& c = GetParam();
  scores().RecordLevel(4, 70, 2);  // this run's own record
  // Comes after RecordLevel, which saves and would otherwise keep the bad file aside before the
  // load sees it.
  write(file(), c.bytes);
  const std::size_t before = logLines().size();
  scores().LoadScores();
  ASSERT_EQ(logLines().size(), before + 1);
  EXPECT_EQ(logLines().back(), file() + ": " + c.fault);
  EXPECT_LT(logLines().back().size(), 300u) << "one short line, whatever the file holds";
  // A failed load must not leave half a table behind or empty the one in memory.
  EXPECT_EQ(scores().Records(), (LevelScores::Table{{4, {70, 2}}}));
  EXPECT_EQ(read(file()), c.bytes) << "a load never writes";

  // The reader itself: a damaged file, nothing else.
  try {
    (void)LevelScores::fromText(c.bytes, "scores.json");
    ADD_FAILURE() << "read as a record";
  } catch (const game::XmlError& err) {
    EXPECT_EQ(err.kind(), game::XmlError::Kind::Damaged);
    EXPECT_EQ(std::string(err.what()), "scores.json: " + c.fault);
  }

  // The next save keeps the file aside and goes on.
  scores().RecordLevel(5, 30, 1);
  EXPECT_FALSE(scores().SaveError()) << scores().SaveError().value_or("");
  EXPECT_EQ(read(file() + ".damaged"), c.bytes) << "nothing the player had is lost";
  EXPECT_EQ(logLines().back(), file() + ": " + c.fault + "; kept the damaged file as " + file() + ".damaged");
  EXPECT_EQ(stored(), (LevelScores::Table{{4, {70, 2}}, {5, {30, 1}}}));
}

// Messages name the place as a path, with list positions from 0, so runs.1 is the second run. Byte
// positions count from 1: the cut file has 38 bytes and fails at 39, one past its end. Two kinds
// of bad version are told apart: 99 is a whole number above the highest known one, while 0, a
// string or a number past the signed 64-bit range is refused as no version at all.
INSTANTIATE_TEST_SUITE_P(
    Faults, BadTextTest,
    testing::Values(
        BadText{"empty", "", "not valid JSON at byte 1"},
        BadText{"cutShort", "{\"version\": 1, \"levels\": {\"1\": {\"best\"",
                "not valid JSON at byte 39"},
        BadText{"notAnObject", "[1, 2]", "expected an object at the top"},
        BadText{"noVersion", R"({"levels": {}})", "version is missing"},
        BadText{"versionZero", R"({"version": 0, "levels": {}})",
                "version is 0, expected a whole number from 1 to 3"},
        BadText{"versionNotANumber", R"({"version": "1", "levels": {}})",
                "version is \"1\", expected a whole number from 1 to 3"},
        // A later build's file: rewritten as version 3 it would lose what that build added.
        BadText{"versionUnknown", R"({"version": 99, "levels": {}, "streaks": {"3": 4}})",
                "version is 99, this game knows up to 3"},
        BadText{"versionUnsignedHuge", R"({"version": 18446744073709551615, "levels": {}})",
                "version is 18446744073709551615, expected a whole number from 1 to 3"},
        BadText{"levelsNotAnObject", R"({"version": 1, "levels": []})",
                "levels is an array, expected an object"},
        BadText{"notALevelNumber", R"({"version": 1, "levels": {"x": {"best": 1, "stars": 1}}})",
                "levels: \"x\" is not a level number"},
        BadText{"bestNotANumber",
                R"({"version": 1, "levels": {"2": {"best": "lots", "stars": 1}}})",
                "levels.2.best is \"lots\", expected a whole number"},
        BadText{"bestTooLarge",
                R"({"version": 1, "levels": {"2": {"best": 4294967296, "stars": 1}}})",
                "levels.2.best is 4294967296, which does not fit a 32-bit integer"},
        BadText{"bestUnsignedHuge",
                R"({"version": 1, "levels": {"2": {"best": 18446744073709551615, "stars": 1}}})",
                "levels.2.best is 18446744073709551615, which does not fit a 32-bit integer"},
        BadText{"starsMissing", R"({"version": 1, "levels": {"2": {"best": 3}}})",
                "levels.2.stars is missing"},
        // The assisted record beside a level's own: the same fields, the same faults.
        BadText{"assistedNotAnObject",
                R"({"version": 2, "levels": {"7": {"best": 3, "stars": 1, "assisted": 3}}})",
                "levels.7.assisted is 3, expected an object"},
        BadText{"assistedStarsBelowZero",
                R"({"version": 2, "levels": {"7": {"assisted": {"best": 3, "stars": -3}}}})",
                "levels.7.assisted.stars is -3, expected 0 to 3"},
        BadText{"assistedBestNotANumber",
                R"({"version": 2, "levels": {"7": {"assisted": {"best": "x", "stars": 1}}}})",
                "levels.7.assisted.best is \"x\", expected a whole number"},
        BadText{
            "assistedBestMissing",
            R"({"version": 2, "levels": {"7": {"best": 3, "stars": 1, "assisted": {"stars": 1}}}})",
            "levels.7.assisted.best is missing"},
        // Beside an assisted record a level's own is whole or not there at all.
        BadText{
            "ownRecordHalfThere",
            R"({"version": 2, "levels": {"7": {"stars": 2, "assisted": {"best": 3, "stars": 1}}}})",
            "levels.7.best is missing"},
        // The record table of a level: each field of each run, and never more than three.
        BadText{"runsNotAnArray", withRuns("{}"), "levels.7.runs is an object, expected an array"},
        BadText{"runsMoreThanThree",
                withRuns("[" + run() + ", " + run() + ", " + run() + ", " + run() + "]"),
                "levels.7.runs holds 4 runs, expected at most 3"},
        BadText{"runNotAnObject", withRuns("[" + run() + ", 3]"),
                "levels.7.runs.1 is 3, expected an object"},
        BadText{"runPointsMissing", withRuns("[" + run("points") + "]"),
                "levels.7.runs.0.points is missing"},
        BadText{"runPointsAFraction", withRuns("[" + run("points", "1.5") + "]"),
                "levels.7.runs.0.points is 1.5, expected a whole number"},
        BadText{"runPointsTooLarge", withRuns("[" + run("points", "4294967296") + "]"),
                "levels.7.runs.0.points is 4294967296, which does not fit a 32-bit integer"},
        BadText{"runStarsPastThree", withRuns("[" + run() + ", " + run("stars", "4") + "]"),
                "levels.7.runs.1.stars is 4, expected 0 to 3"},
        BadText{"runTimeLeftBelowZero", withRuns("[" + run() + ", " + run("timeLeft", "-5") + "]"),
                "levels.7.runs.1.timeLeft is -5, expected 0 or more"},
        BadText{"runDateNotADay", withRuns("[" + run("date", R"("2027-02-30")") + "]"),
                R"(levels.7.runs.0.date is "2027-02-30", expected a day as "2027-01-03")"},
        BadText{"runDateNotADate", withRuns("[" + run("date", R"("3 Jan 2027")") + "]"),
                R"(levels.7.runs.0.date is "3 Jan 2027", expected a day as "2027-01-03")"},
        BadText{"runDateANumber", withRuns("[" + run("date", "20270103") + "]"),
                R"(levels.7.runs.0.date is 20270103, expected a day as "2027-01-03")"},
        BadText{"runAssistedNotTrueOrFalse", withRuns("[" + run("assisted", "1") + "]"),
                "levels.7.runs.0.assisted is 1, expected true or false"},
        BadText{"runAssistedMissing", withRuns("[" + run("assisted") + "]"),
                "levels.7.runs.0.assisted is missing"},
        // Hostile files: each is one short line, the file kept aside, and the game goes on.
        BadText{"deepAtTheTop", deepJsonIn("", ""), tooDeepJson("[0][0][0][0][0][0]...", "", 0)},
        BadText{"deepVersion", deepJsonIn(R"({"version": )", R"(, "levels": {}})"),
                tooDeepJson("version[0][0][0][0][0]...", R"({"version": )", 1)},
        BadText{"deepLevels", deepJsonIn(R"({"version": 1, "levels": )", "}"),
                tooDeepJson("levels[0][0][0][0][0]...", R"({"version": 1, "levels": )", 1)},
        BadText{"deepEntry", deepJsonIn(R"({"version": 1, "levels": {"7": )", "}}"),
                tooDeepJson("levels.7[0][0][0][0]...", R"({"version": 1, "levels": {"7": )", 2)},
        BadText{"deepBest",
                deepJsonIn(R"({"version": 1, "levels": {"7": {"best": )", R"(, "stars": 1}}})"),
                tooDeepJson("levels.7.best[0][0][0]...",
                            R"({"version": 1, "levels": {"7": {"best": )", 3)},
        BadText{"deepObjects",
                R"({"version": 1, "levels": {}, "later": )" +
                    [] {
                      // Nests kDeepJson objects, each opened by 6 bytes, around a single 1. The
                      // top object is the first of the 128 permitted levels, so the 128th inside
                      // it is the one too many. Its column is 38 bytes of lead, 6 * 127 = 762 for
                      // the objects before it, and 1 because columns start at 1: 801.
                      std::string s;
                      for (std::size_t i = 0; i < testing_support::kDeepJson; ++i) s += R"({"a": )";
                      return s + "1" + std::string(testing_support::kDeepJson, '}');
                    }() +
                    "}",
                // The 128th object inside the top one: 6 bytes ({"a": ) for each before it.
                "later.a.a.a.a.a...: at line 1, column " +
                    std::to_string(
                        std::string_view(R"({"version": 1, "levels": {}, "later": )").size() +
                        6 * 127 + 1) +
                    ": arrays and objects nest deeper than 128 levels"},
        BadText{"numberPastRangeInVersion", R"({"version": 1e400, "levels": {}})",
                "version is 1e400, a number too large to read"},
        BadText{"numberPastRangeInBest",
                R"({"version": 1, "levels": {"7": {"best": 1e400, "stars": 1}}})",
                "levels.7.best is 1e400, a number too large to read"},
        BadText{"numberPastRangeInAFieldOfALaterBuild",
                R"({"version": 1, "levels": {}, "later": [0, -1E+400]})",
                "later[1] is -1E+400, a number too large to read"},
        BadText{"wholeNumberPastRangeInStars",
                R"({"version": 1, "levels": {"7": {"best": 1, "stars": 1)" + std::string(400, '0') +
                    "}}}",
                "levels.7.stars is 1" + std::string(39, '0') + "..., a number too large to read"},
        BadText{"hugeStringForBest",
                R"({"version": 1, "levels": {"7": {"best": ")" + kHugeJsonString +
                    R"(", "stars": 1}}})",
                "levels.7.best is \"" + kQuotedOfHuge + "\", expected a whole number"},
        BadText{"hugeStringForLevels", R"({"version": 1, "levels": ")" + kHugeJsonString + "\"}",
                "levels is \"" + kQuotedOfHuge + "\", expected an object"},
        BadText{
            "hugeKey",
            R"({"version": 1, "levels": {")" + kHugeJsonString + R"(": {"best": 1, "stars": 1}}})",
            "levels: \"" + kQuotedOfHuge + "\" is not a level number"},
        BadText{"controlCharactersAreEscaped", R"({"version": 1, "levels": "\u001b[2J\u0007"})",
                "levels is \"\\x1B[2J\\x07\", expected an object"}),
    [](const auto& p) { return p.param.name; });

// Copies of the game finishing levels into one folder at once: each records rising points on
// the same levels; the end holds the highest of every copy for every level.
TEST_F(LevelScoresTest, CopiesRecordingAtOnceKeepTheHigherValues) {
  constexpr int kCopies = 4, kRuns = 25;
  std::vector<pid_t> children;
  for (int c = 0; c < kCopies; ++c) {
    // After the fork each copy has its own memory, so what the copies share is the folder, and
    // RecordLevel has to merge through the file.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int i = 0; i < kRuns; ++i) {
        // The last digit of the points is the copy and the digits before it are the run. Stars go
        // round with (i + c) % 4, so they do not rise with the points and have to be kept
        // separately.
        scores().RecordLevel(1 + i % 3, 10 * i + c, (i + c) % 4);
        // A failed expectation in a child would not reach the parent's result, so the exit status
        // carries it. _exit also keeps the child from running the fixture's teardown, which
        // belongs to the parent.
        if (scores().SaveError()) ::_exit(10);
      }
      ::_exit(0);
    }
    children.push_back(child);
  }
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The exit code means something only after a normal exit, so WIFEXITED is asked first; a child
    // ended by a signal counts as a failure too.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save failed";
  }
  // Level 1 takes runs 0, 3, ..., 24: the best is run 24 of copy 3; every copy reached 3 stars.
  const LevelScores::Table expected{{1, {243, 3}}, {2, {223, 3}}, {3, {233, 3}}};
  EXPECT_EQ(stored(), expected);
}

// A way to make saving fail, with a part of the message it has to cause. spoil is a plain function
// pointer, so the lambdas given for it cannot capture anything.
struct FailingFolder {
  const char* name;
  void (*spoil)(const std::string& folder);
  const char* reason;
  // Set where the failure rests on permissions, which root is not held to.
  bool rootIgnores = false;
};

class FailingScoresTest : public LevelScoresTest,
                          public testing::WithParamInterface<FailingFolder> {};

TEST_P(FailingScoresTest, IsReportedAndShownAndMemoryKeepsTheRecord) {
  const FailingFolder& c = GetParam();
  if (c.rootIgnores && ::geteuid() == 0) GTEST_SKIP() << "permissions do not stop root";
  const std::string stored = R"({"version": 1, "levels": {"1": {"best": 5, "stars": 1}}})";
  write(file(), stored);
  // The folder is spoilt after the file is written, since a read-only folder would not let the
  // file be created.
  c.spoil(folder());

  scores().RecordLevel(1, 50, 3);

  // Put back before the first assertion that can leave the test, or a read-only folder could stay
  // behind and resist removal.
  fs::permissions(folder(), fs::perms(0755));
  ASSERT_TRUE(scores().SaveError());
  const std::string& message = *scores().SaveError();
  EXPECT_EQ(message.rfind(file() + ": ", 0), 0u) << message;
  EXPECT_NE(message.find(c.reason), std::string::npos) << message;
  EXPECT_EQ(logLines().back(), message);
  const auto* notice = engine().module<engine::ScreenNotice>();
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->text(), "Progress could not be saved: " + message);
  EXPECT_EQ(read(file()), stored) << "the stored file is unchanged";
  EXPECT_EQ(scores().Of(1), (LevelRecord{50, 3}));

  fs::remove_all(file() + ".lock");
  // A run worse than the record, so the 50 points found in the file afterwards can come only from
  // memory, where the failed save left them.
  scores().RecordLevel(1, 20, 0);
  EXPECT_FALSE(scores().SaveError()) << "safe again";
  EXPECT_EQ(this->stored(), (LevelScores::Table{{1, {50, 3}}}));
}

INSTANTIATE_TEST_SUITE_P(
    Folders, FailingScoresTest,
    testing::Values(
        FailingFolder{"lockFileIsAFolder",
                      [](const std::string& dir) { fs::create_directory(dir + "/scores.json.lock"); },
                      "cannot open its lock file"},
        FailingFolder{"readOnlyFolder",
                      [](const std::string& dir) {
                        // The lock file is there beforehand, because opening an existing file
                        // still works in a read-only folder while creating one does not. The save
                        // thus gets past the lock and fails at its temporary file.
                        std::ofstream(dir + "/scores.json.lock");
                        fs::permissions(dir, fs::perms(0555));
                      },
                      "cannot create a temporary file: Permission denied", true}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(LevelScoresTest, WithoutADataFolderTheRecordStaysInMemoryAndTheFailureIsKept) {
  // With no folder there is nowhere to save, but the record must still count for the rest of this
  // run of the game.
  engine().platform().persistentDataPath.clear();
  scores().RecordLevel(2, 30, 1);
  EXPECT_EQ(scores().Of(2), (LevelRecord{30, 1}));
  ASSERT_TRUE(scores().SaveError());
  EXPECT_NE(scores().SaveError()->find("scores.json"), std::string::npos);
}

// --- records earned with an assist -----------------------------------------------------------

TEST_F(LevelScoresTest, AnAssistedRecordSitsBesideTheOwnOneAndNeitherLowersTheOther) {
  using game::LevelRun;
  // LevelRun takes points, stars, time left, day and assist in that order. The first two runs show
  // both directions: 260 with an assist does not become the level's own best, and the 120 after it
  // does not touch the assisted record.
  scores().RecordLevel(7, LevelRun{260, 3, 12, "2027-01-01", true});
  scores().RecordLevel(7, LevelRun{120, 1, 0, "2027-01-02", false});
  scores().RecordLevel(7, LevelRun{200, 2, 5, "2027-01-03", true});  // lowers no record
  scores().RecordLevel(8, LevelRun{90, 1, 3, "2027-01-03", true});   // only with an assist

  EXPECT_EQ(scores().Of(7), (LevelRecord{120, 1}));
  EXPECT_EQ(scores().AssistedOf(7), (LevelRecord{260, 3}));
  EXPECT_EQ(scores().Of(8), std::nullopt) << "no record of its own";
  EXPECT_EQ(scores().AssistedOf(8), (LevelRecord{90, 1}));
  EXPECT_EQ(scores().LastAssisted(), true);
  // Compares the exact bytes. Own and assisted runs share one table ordered by points, while level
  // 8 has no best or stars of its own, so these fields are left out and not written as 0.
  EXPECT_EQ(read(file()), R"({
  "version": 3,
  "levels": {
    "7": {
      "best": 120,
      "stars": 1,
      "assisted": {
        "best": 260,
        "stars": 3
      },
      "runs": [
        {
          "points": 260,
          "stars": 3,
          "timeLeft": 12,
          "date": "2027-01-01",
          "assisted": true
        },
        {
          "points": 200,
          "stars": 2,
          "timeLeft": 5,
          "date": "2027-01-03",
          "assisted": true
        },
        {
          "points": 120,
          "stars": 1,
          "timeLeft": 0,
          "date": "2027-01-02",
          "assisted": false
        }
      ]
    },
    "8": {
      "assisted": {
        "best": 90,
        "stars": 1
      },
      "runs": [
        {
          "points": 90,
          "stars": 1,
          "timeLeft": 3,
          "date": "2027-01-03",
          "assisted": true
        }
      ]
    }
  }
}
)");
  // Another run of the game reads all of it back.
  testing_support::GameRun later(folder());
  // The second store starts empty, so what it holds afterwards came from the file.
  later.scores().LoadScores();
  EXPECT_EQ(later.scores().Records(), scores().Records());
  EXPECT_EQ(later.scores().AssistedRecords(), scores().AssistedRecords());
  EXPECT_EQ(later.scores().RunsOf(7), scores().RunsOf(7));
  EXPECT_EQ(later.scores().RunsOf(8), scores().RunsOf(8));
}

TEST_F(LevelScoresTest, AnotherCopysAssistedRecordIsKeptAtTheNextSave) {
  write(file(), R"({"version": 2, "levels": {"3": {"assisted": {"best": 70, "stars": 2}}}})");
  // The save keeps the 70 with an assist from the file and adds the 40 from this copy as the
  // level's own record; the lower one is not dropped, since the two kinds do not compete.
  scores().RecordLevel(3, 40, 1);  // this copy never loaded the file
  const auto stored = LevelScores::recordsFromText(read(file()), file());
  EXPECT_EQ(stored.plain, (LevelScores::Table{{3, {40, 1}}}));
  EXPECT_EQ(stored.assisted, (LevelScores::Table{{3, {70, 2}}}));
}

// --- the record tables -----------------------------------------------------------------------

/// What a table's runs are, by points, to compare tables briefly.
std::vector<int> pointsOf(const game::LevelRuns& runs) {
  std::vector<int> out;
  for (const auto& r : runs.runs()) out.push_back(r.points);
  return out;
}

// A copy of the game that loaded the file long ago, or never, saves a worse run: the better
// ones another copy stored stay, in their places, and the worse one joins behind them.
TEST_F(LevelScoresTest, AWorseRunAfterABetterOneFromAnotherCopyRemovesNothing) {
  using game::LevelRun;
  testing_support::GameRun other(folder());
  // A second store on the same folder plays the other copy, within this process. Its three runs
  // fill the table, so there is no room for a run below 240.
  other.scores().RecordLevel(7, LevelRun{300, 3, 20, "2027-01-01", false});
  other.scores().RecordLevel(7, LevelRun{250, 2, 10, "2027-01-01", false});
  other.scores().RecordLevel(7, LevelRun{240, 2, 10, "2027-01-02", true});
  // The place is worked out from the runs in memory, before the save brings in the file's. The 100
  // is first here and yet drops out of the table, as the merge finds three better ones.
  EXPECT_EQ(scores().RecordLevel(7, LevelRun{100, 1, 0, "2027-01-03", false}), 1)
      << "this copy knew of no run, so it placed first here";
  const auto stored = LevelScores::recordsFromText(read(file()), file());
  EXPECT_EQ(pointsOf(stored.runs.at(7)), (std::vector<int>{300, 250, 240}));
  EXPECT_EQ(stored.plain.at(7), (LevelRecord{300, 3}));
  EXPECT_EQ(stored.assisted.at(7), (LevelRecord{240, 2}));
  EXPECT_EQ(pointsOf(scores().RunsOf(7)), (std::vector<int>{300, 250, 240}))
      << "what the save found is held in memory too";

  // Loaded now, a worse run places nowhere and changes nothing.
  scores().LoadScores();
  // Memory now has 300, 250 and 240, so 200 finds no place. Its longer time left does not help, as
  // time settles just the order of equal points.
  EXPECT_EQ(scores().RecordLevel(7, LevelRun{200, 2, 30, "2027-01-03", false}), std::nullopt);
  EXPECT_EQ(LevelScores::recordsFromText(read(file()), file()).runs.at(7), stored.runs.at(7));
}

// Copies of the game finishing one level at once, each its own runs: the file ends with the
// best three of all of them.
TEST_F(LevelScoresTest, CopiesSavingRunsAtOnceKeepTheBestThreeOfAll) {
  constexpr int kCopies = 4, kRuns = 12;
  std::vector<pid_t> children;
  for (int c = 0; c < kCopies; ++c) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int i = 0; i < kRuns; ++i) {
        // Copy 2 has the best runs, and finishes them first: the others' later saves of worse
        // runs must not push them out.
        const int points = c == 2 ? 1000 - i : 10 * i + c;
        // The other copies reach at most 10 * 11 + 3 = 113 points, far below copy 2's lowest of
        // 1000 - 11 = 989.
        scores().RecordLevel(5, game::LevelRun{points, 1, c, "2027-01-03", false});
        if (scores().SaveError()) ::_exit(10);
      }
      ::_exit(0);
    }
    children.push_back(child);
  }
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save failed";
  }
  const auto stored = LevelScores::recordsFromText(read(file()), file());
  EXPECT_EQ(pointsOf(stored.runs.at(5)), (std::vector<int>{1000, 999, 998}));
  EXPECT_EQ(stored.plain.at(5).best, 1000);
}

// Files an earlier build wrote, and this build's: read as they are; the next save writes
// version 3 with nothing lost and keeps the file it replaced beside it, once, as FILE.vN.
struct OldFile {
  const char* name;
  std::string bytes;
  LevelScores::RecordSet held;
  std::optional<int> keptAs;  ///< the version whose copy the save keeps; none: no copy
};

class OldFileTest : public LevelScoresTest, public testing::WithParamInterface<OldFile> {};

TEST_P(OldFileTest, LoadsUnchangedAndIsMigratedWithACopyKeptAside) {
  const OldFile& c = GetParam();
  write(file(), c.bytes);
  scores().LoadScores();
  EXPECT_EQ(scores().Records(), c.held.plain);
  EXPECT_EQ(scores().AssistedRecords(), c.held.assisted);
  // Looks at the levels that are expected to have runs; a table too many would show in the
  // comparison after the save.
  for (const auto& [level, runs] : c.held.runs) EXPECT_EQ(scores().RunsOf(level), runs);
  EXPECT_EQ(read(file()), c.bytes) << "a load never writes";

  // A run that earns nothing new: the records are all there, now with its run.
  const game::LevelRun worst{-1000, 0, 0, "2027-01-03", false};
  // At -1000 points it lies below the best of each file here, so a record that exists is left as
  // it is. Where level 1 has none, the run makes one of -1000 with 0 stars, for a negative best
  // counts as a record too.
  scores().RecordLevel(1, worst);
  // The expected set is the old one plus this run, so a record lost in the migration shows as a
  // difference. runs[1] makes an empty table where the file had none.
  LevelScores::RecordSet expected = c.held;
  expected.plain = LevelScores::merged(expected.plain, {{1, {-1000, 0}}});
  (void)expected.runs[1].add(worst);
  EXPECT_EQ(LevelScores::recordsFromText(read(file()), file()), expected);
  EXPECT_NE(read(file()).find("\"version\": 3"), std::string::npos);
  // Goes through both older versions, so that the copy of the right version is there and one for
  // the other is not; a version-3 file leaves none.
  for (int v = 1; v <= 2; ++v) {
    const std::string copy = LevelScores::keptVersion(file(), v);
    if (c.keptAs == v) {
      EXPECT_EQ(read(copy), c.bytes) << "the replaced file, as it was";
      EXPECT_EQ(logLines().back(), file() + ": written as version 3 for the record tables; kept " +
                                       "the version " + std::to_string(v) + " file as " + copy);
    } else {
      EXPECT_FALSE(fs::exists(copy)) << copy;
    }
  }

  // The next save replaces a version-3 file: no copy of that, and the copy stays the first's.
  scores().RecordLevel(1, game::LevelRun{-999, 0, 0, "2027-01-03", false});
  if (c.keptAs) EXPECT_EQ(read(LevelScores::keptVersion(file(), *c.keptAs)), c.bytes);
  EXPECT_FALSE(fs::exists(LevelScores::keptVersion(file(), 3)));
  EXPECT_FALSE(fs::exists(file() + ".damaged"));
}

// Order in the file does not matter: level 13 comes before 1, stars before best, and the run of 60
// before the 99. In a version 1 file "runs" is an unknown field, so five bare numbers there are no
// damage, though version 3 would refuse them.
INSTANTIATE_TEST_SUITE_P(
    Files, OldFileTest,
    testing::Values(
        OldFile{"noLevels", R"({"version": 1, "levels": {}})", {}, 1},
        OldFile{"oneLevel",
                R"({"version": 1, "levels": {"7": {"best": 230, "stars": 2}}})",
                {{{7, {230, 2}}}, {}, {}},
                1},
        OldFile{
            "negativeBestAndLossesAndOrder",
            "{\n  \"version\": 1,\n  \"levels\": {\n    \"13\": {\"stars\": 0, \"best\": -70},\n"
            "    \"2\": {\"best\": 55, \"stars\": 1},\n    \"1\": {\"best\": 99, \"stars\": 3}\n  "
            "}\n}\n",
            {{{1, {99, 3}}, {2, {55, 1}}, {13, {-70, 0}}}, {}, {}},
            1},
        // Fields this build does not know stay unread, as before; before version 3 "runs" is
        // one of them.
        OldFile{"unknownFields",
                R"({"version": 1, "levels": {"4": {"best": 10, "stars": 1, "note": "x",
                    "runs": [1, 2, 3, 4, 5]}}, "more": 1})",
                {{{4, {10, 1}}}, {}, {}},
                1},
        OldFile{"assistedRecords",
                R"({"version": 2, "levels": {"7": {"best": 230, "stars": 2,
                    "assisted": {"best": 260, "stars": 3}}, "8": {"assisted": {"best": 90, "stars": 1}}}})",
                {{{7, {230, 2}}}, {{7, {260, 3}}, {8, {90, 1}}}, {}},
                2},
        OldFile{"recordTables",
                R"({"version": 3, "levels": {"1": {"best": 99, "stars": 3, "runs": [
                    {"points": 60, "stars": 1, "timeLeft": 0, "date": "2027-01-01", "assisted": false},
                    {"points": 99, "stars": 3, "timeLeft": 9, "date": "2026-12-31", "assisted": false}]}}})",
                {{{1, {99, 3}}},
                 {},
                 {{1, game::LevelRuns({{99, 3, 9, "2026-12-31", false},
                                       {60, 1, 0, "2027-01-01", false}})}}},
                std::nullopt}),
    [](const auto& p) { return std::string(p.param.name); });

// A copy of a version kept earlier is never replaced: a version-1 file put back after its
// first migration leaves the first copy as it was.
TEST_F(LevelScoresTest, AnEarlierKeptCopyIsNeverOverwritten) {
  const std::string copy = LevelScores::keptVersion1(file());
  write(copy, "the first copy");
  write(file(), R"({"version": 1, "levels": {"2": {"best": 5, "stars": 1}}})");
  // This save does go through, as the record of 10 read back below shows; it finds the copy's name
  // taken and leaves that file alone.
  scores().RecordLevel(2, 10, 1);
  EXPECT_EQ(read(copy), "the first copy");
  EXPECT_EQ(LevelScores::fromText(read(file()), file()), (LevelScores::Table{{2, {10, 1}}}));
}

}  // namespace
