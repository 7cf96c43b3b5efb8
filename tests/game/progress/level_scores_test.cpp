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

class LevelScoresTest : public testing_support::GameFixture {
 protected:
  [[nodiscard]] std::string folder() { return engine().platform().persistentDataPath; }
  [[nodiscard]] std::string file() { return folder() + "/scores.json"; }
  [[nodiscard]] static std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  static void write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  [[nodiscard]] LevelScores::Table stored() { return LevelScores::fromText(read(file()), file()); }
};

struct FinishedRun {
  int level, points, stars;
};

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
  EXPECT_EQ(read(file()), LevelScores::toText(c.expected)) << "the game's own layout";
  EXPECT_EQ(scores().LastStars(), c.runs.back().stars);
  if (c.keptAside) {
    EXPECT_EQ(read(file() + ".damaged"), *c.storedBefore);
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

TEST_P(BadTextTest, LoadingLogsOneLineNamingThePlaceAndKeepsWhatIsInMemory) {
  const BadText& c = GetParam();
  scores().RecordLevel(4, 70, 2);  // this run's own record
  write(file(), c.bytes);
  const std::size_t before = logLines().size();
  scores().LoadScores();
  ASSERT_EQ(logLines().size(), before + 1);
  EXPECT_EQ(logLines().back(), file() + ": " + c.fault);
  EXPECT_LT(logLines().back().size(), 300u) << "one short line, whatever the file holds";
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

INSTANTIATE_TEST_SUITE_P(
    Faults, BadTextTest,
    testing::Values(
        BadText{"empty", "", "not valid JSON at byte 1"},
        BadText{"cutShort", "{\"version\": 1, \"levels\": {\"1\": {\"best\"",
                "not valid JSON at byte 39"},
        BadText{"notAnObject", "[1, 2]", "expected an object at the top"},
        BadText{"noVersion", R"({"levels": {}})", "version is missing"},
        BadText{"versionZero", R"({"version": 0, "levels": {}})",
                "version is 0, expected a whole number from 1 to 2"},
        BadText{"versionNotANumber", R"({"version": "1", "levels": {}})",
                "version is \"1\", expected a whole number from 1 to 2"},
        // A later build's file: rewritten as version 2 it would lose what that build added.
        BadText{"versionUnknown", R"({"version": 99, "levels": {}, "streaks": {"3": 4}})",
                "version is 99, this game knows up to 2"},
        BadText{"versionUnsignedHuge", R"({"version": 18446744073709551615, "levels": {}})",
                "version is 18446744073709551615, expected a whole number from 1 to 2"},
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
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int i = 0; i < kRuns; ++i) {
        scores().RecordLevel(1 + i % 3, 10 * i + c, (i + c) % 4);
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
  // Level 1 takes runs 0, 3, ..., 24: the best is run 24 of copy 3; every copy reached 3 stars.
  const LevelScores::Table expected{{1, {243, 3}}, {2, {223, 3}}, {3, {233, 3}}};
  EXPECT_EQ(stored(), expected);
}

struct FailingFolder {
  const char* name;
  void (*spoil)(const std::string& folder);
  const char* reason;
  bool rootIgnores = false;
};

class FailingScoresTest : public LevelScoresTest,
                          public testing::WithParamInterface<FailingFolder> {};

TEST_P(FailingScoresTest, IsReportedAndShownAndMemoryKeepsTheRecord) {
  const FailingFolder& c = GetParam();
  if (c.rootIgnores && ::geteuid() == 0) GTEST_SKIP() << "permissions do not stop root";
  const std::string stored = R"({"version": 1, "levels": {"1": {"best": 5, "stars": 1}}})";
  write(file(), stored);
  c.spoil(folder());

  scores().RecordLevel(1, 50, 3);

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
                        std::ofstream(dir + "/scores.json.lock");
                        fs::permissions(dir, fs::perms(0555));
                      },
                      "cannot create a temporary file: Permission denied", true}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(LevelScoresTest, WithoutADataFolderTheRecordStaysInMemoryAndTheFailureIsKept) {
  engine().platform().persistentDataPath.clear();
  scores().RecordLevel(2, 30, 1);
  EXPECT_EQ(scores().Of(2), (LevelRecord{30, 1}));
  ASSERT_TRUE(scores().SaveError());
  EXPECT_NE(scores().SaveError()->find("scores.json"), std::string::npos);
}

// --- records earned with an assist -----------------------------------------------------------

TEST_F(LevelScoresTest, AnAssistedRecordSitsBesideTheOwnOneAndNeitherLowersTheOther) {
  scores().RecordLevel(7, 260, 3, true);
  scores().RecordLevel(7, 120, 1);
  scores().RecordLevel(7, 200, 2, true);  // a worse assisted run lowers nothing
  scores().RecordLevel(8, 90, 1, true);   // a level played only with an assist

  EXPECT_EQ(scores().Of(7), (LevelRecord{120, 1}));
  EXPECT_EQ(scores().AssistedOf(7), (LevelRecord{260, 3}));
  EXPECT_EQ(scores().Of(8), std::nullopt) << "no record of its own";
  EXPECT_EQ(scores().AssistedOf(8), (LevelRecord{90, 1}));
  EXPECT_EQ(scores().LastAssisted(), true);
  EXPECT_EQ(read(file()), R"({
  "version": 2,
  "levels": {
    "7": {
      "best": 120,
      "stars": 1,
      "assisted": {
        "best": 260,
        "stars": 3
      }
    },
    "8": {
      "assisted": {
        "best": 90,
        "stars": 1
      }
    }
  }
}
)");
  // Another run of the game reads both back.
  testing_support::GameRun later(folder());
  later.scores().LoadScores();
  EXPECT_EQ(later.scores().Records(), scores().Records());
  EXPECT_EQ(later.scores().AssistedRecords(), scores().AssistedRecords());
}

TEST_F(LevelScoresTest, AnotherCopysAssistedRecordIsKeptAtTheNextSave) {
  write(file(), R"({"version": 2, "levels": {"3": {"assisted": {"best": 70, "stars": 2}}}})");
  scores().RecordLevel(3, 40, 1);  // this copy never loaded the file
  EXPECT_EQ(LevelScores::recordsFromText(read(file()), file()),
            (LevelScores::RecordSet{{{3, {40, 1}}}, {{3, {70, 2}}}}));
}

// Files an earlier build wrote: read as they are, and rewritten with nothing lost, as version 1
// while no result is assisted.
struct OldFile {
  const char* name;
  std::string bytes;
  LevelScores::Table held;
};

class OldFileTest : public LevelScoresTest, public testing::WithParamInterface<OldFile> {};

TEST_P(OldFileTest, LoadsUnchangedAndIsRewrittenWithoutLoss) {
  const OldFile& c = GetParam();
  write(file(), c.bytes);
  scores().LoadScores();
  EXPECT_EQ(scores().Records(), c.held);
  EXPECT_TRUE(scores().AssistedRecords().empty());

  // A run that earns nothing new rewrites the same records, as version 1.
  scores().RecordLevel(1, -1000, 0);
  LevelScores::Table expected = LevelScores::merged(c.held, {{1, {-1000, 0}}});
  EXPECT_EQ(read(file()), LevelScores::toText(expected));
  EXPECT_NE(read(file()).find("\"version\": 1"), std::string::npos);
  const std::string version1 = read(file());

  // The first assisted result makes it version 2 and keeps the version-1 file beside it, once.
  scores().RecordLevel(2, 10, 1, true);
  EXPECT_EQ(LevelScores::recordsFromText(read(file()), file()),
            (LevelScores::RecordSet{expected, {{2, {10, 1}}}}));
  EXPECT_EQ(read(LevelScores::keptVersion1(file())), version1);
  EXPECT_EQ(logLines().back(), file() +
                                   ": written as version 2 for the assisted records; kept the " +
                                   "version 1 file as " + LevelScores::keptVersion1(file()));
  scores().RecordLevel(2, 20, 2, true);
  EXPECT_EQ(read(LevelScores::keptVersion1(file())), version1) << "the copy is the first file's";
  EXPECT_FALSE(fs::exists(file() + ".damaged"));
}

INSTANTIATE_TEST_SUITE_P(
    Files, OldFileTest,
    testing::Values(
        OldFile{"noLevels", R"({"version": 1, "levels": {}})", {}},
        OldFile{"oneLevel",
                R"({"version": 1, "levels": {"7": {"best": 230, "stars": 2}}})",
                {{7, {230, 2}}}},
        OldFile{
            "negativeBestAndLossesAndOrder",
            "{\n  \"version\": 1,\n  \"levels\": {\n    \"13\": {\"stars\": 0, \"best\": -70},\n"
            "    \"2\": {\"best\": 55, \"stars\": 1},\n    \"1\": {\"best\": 99, \"stars\": 3}\n  "
            "}\n}\n",
            {{1, {99, 3}}, {2, {55, 1}}, {13, {-70, 0}}}},
        // Fields this build does not know stay unread, as before.
        OldFile{
            "unknownFields",
            R"({"version": 1, "levels": {"4": {"best": 10, "stars": 1, "note": "x"}}, "more": 1})",
            {{4, {10, 1}}}}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
