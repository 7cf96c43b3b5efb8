// daily.json: each day's best result and the streak, saved through the save queue under the
// file's lock, never lowering what another copy stored, and a damaged file named in one line
// and kept aside.
#include "game/daily/daily_records.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "game/daily/daily_date.h"
#include "game/progress/progress_save.h"
#include "game/progress/xml_helper.h"
#include "tests/support/game_fixture.h"

namespace {

namespace fs = std::filesystem;
using game::DailyRecords;
using ::testing::HasSubstr;

// Runs the daily records through the game's own save path and then reads daily.json back from
// disk, so the checks after a save are on the stored bytes. A result goes in through Record,
// finishSaves completes the queued save, and fromText turns the file into a book again; without
// finishSaves in between, the file could still be missing or old. The fixture tests work in the
// data folder of the fixture's engine, while the DailyRecordsText tests convert text alone and
// touch no file.
std::string read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}
// Binary mode keeps the bytes as given on every platform, so a file can later be compared with the
// string it was made from. The temporary stream closes at the end of the statement, which puts the
// content in the file before the next line runs.
void write(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}
// The text must be a real date, since the result of parse is dereferenced at once.
long day(const char* text) { return game::DailyDate::parse(text)->dayNumber(); }

class DailyRecordsTest : public testing_support::GameFixture {
 protected:
  [[nodiscard]] std::string file() {
    return engine().platform().persistentDataPath + "/daily.json";
  }
  DailyRecords& records() { return DailyRecords::of(engine()); }
};

TEST_F(DailyRecordsTest, KeepsEachDaysBestAndTheStreakAcrossARestart) {
  records().Record("2027-01-02", day("2027-01-02"), 90, 2);
  records().Record("2027-01-03", day("2027-01-03"), 120, 3);
  records().Record("2027-01-03", day("2027-01-03"), 40, 0);  // a worse run the same day
  game::finishSaves(engine());
  const DailyRecords::Book stored = DailyRecords::fromText(read(file()), file());
  ASSERT_EQ(stored.days.size(), 2u);
  EXPECT_EQ(stored.days.at("2027-01-03").points, 120);
  EXPECT_EQ(stored.days.at("2027-01-03").stars, 3);
  EXPECT_TRUE(stored.days.at("2027-01-03").won);
  EXPECT_EQ(stored.streak.current(), 2);
  EXPECT_EQ(stored.streak.best(), 2);

  // A second run over the same data folder acts as the restart. It has its own engine, so the
  // results checked below have to come from the file that Load reads.
  testing_support::GameRun again(engine().platform().persistentDataPath);
  DailyRecords& later = DailyRecords::of(again.engine());
  later.Load();
  EXPECT_EQ(later.Of("2027-01-02")->points, 90);
  EXPECT_EQ(later.book().streak.current(), 2);
}

// Record is given points and stars but no won flag; the run with 0 stars is expected to be stored
// as not won. The streak then stays at 1 although January 3 directly follows the win of January 2.
TEST_F(DailyRecordsTest, ALostDayIsKeptButAddsNothingToTheStreak) {
  records().Record("2027-01-02", day("2027-01-02"), 90, 1);
  records().Record("2027-01-03", day("2027-01-03"), 20, 0);
  game::finishSaves(engine());
  const auto stored = DailyRecords::fromText(read(file()), file());
  EXPECT_FALSE(stored.days.at("2027-01-03").won);
  EXPECT_EQ(stored.streak.current(), 1);
}

// The file is in place before the records are first asked for, and the test never calls Load
// itself. The stored 300 points must still beat the new 100, January 1 must survive although this
// run never recorded it, and the best streak must stay 9, where a streak built from this one win
// would have a best of 1.
TEST_F(DailyRecordsTest, NeverLowersWhatAnotherCopyStoredSince) {
  write(file(), R"({"version": 1, "days": {"2027-01-03": {"points": 300, "stars": 3, "won": true},
    "2027-01-01": {"points": 50, "stars": 1, "won": true}},
    "streak": {"current": 4, "best": 9, "lastWon": "2027-01-03"}})");
  records().Record("2027-01-03", day("2027-01-03"), 100, 2);
  game::finishSaves(engine());
  const auto stored = DailyRecords::fromText(read(file()), file());
  EXPECT_EQ(stored.days.at("2027-01-03").points, 300);
  EXPECT_EQ(stored.days.at("2027-01-03").stars, 3);
  EXPECT_EQ(stored.days.count("2027-01-01"), 1u);
  EXPECT_EQ(stored.streak.best(), 9);
}

// One bad value, 7 stars, spoils the whole file and not just its day. The next save therefore
// writes a book with only January 4 in it, and the old bytes must be found unchanged under the
// added ".damaged" ending.
TEST_F(DailyRecordsTest, ADamagedFileIsNamedInOneLineAndKeptAsideByTheNextSave) {
  const std::string damaged =
      R"({"version": 1, "days": {"2027-01-03": {"points": 10, "stars": 7, "won": true}}, "streak": {"current": 0, "best": 0}})";
  write(file(), damaged);
  records().Load();
  const auto& lines = logLines();
  // An assert, because back() on an empty list is undefined.
  ASSERT_FALSE(lines.empty());
  EXPECT_THAT(lines.back(), HasSubstr("daily.json"));
  EXPECT_THAT(lines.back(), HasSubstr("days.2027-01-03.stars is 7"));
  EXPECT_EQ(lines.back().find('\n'), std::string::npos);
  records().Record("2027-01-04", day("2027-01-04"), 80, 1);
  game::finishSaves(engine());
  EXPECT_EQ(read(file() + ".damaged"), damaged);
  EXPECT_EQ(DailyRecords::fromText(read(file()), file()).days.size(), 1u);
}

TEST(DailyRecordsText, RefusesDamagedFilesNamingThePlace) {
  // Each row has a single fault, so the message can only be about that place. A streak of 2, for
  // example, is refused for want of its lastWon date, and February 30 is refused although it has
  // the form of a date.
  const struct {
    const char* bytes;
    const char* says;
  } cases[] = {
      {"{", "not valid JSON"},
      {"[]", "expected an object"},
      {R"({"days": {}, "streak": {"current": 0, "best": 0}})", "version"},
      {R"({"version": 2, "days": {}, "streak": {"current": 0, "best": 0}})", "version is 2"},
      {R"({"version": 1, "streak": {"current": 0, "best": 0}})", "days is missing"},
      {R"({"version": 1, "days": [], "streak": {"current": 0, "best": 0}})", "days is an array"},
      {R"({"version": 1, "days": {"2027-02-30": {"points": 1, "stars": 1, "won": true}}, "streak": {"current": 0, "best": 0}})",
       "\"2027-02-30\" is not a date"},
      {R"({"version": 1, "days": {"2027-01-03": {"stars": 1, "won": true}}, "streak": {"current": 0, "best": 0}})",
       "days.2027-01-03.points is missing"},
      {R"({"version": 1, "days": {"2027-01-03": {"points": 1.5, "stars": 1, "won": true}}, "streak": {"current": 0, "best": 0}})",
       "days.2027-01-03.points is 1.5"},
      {R"({"version": 1, "days": {"2027-01-03": {"points": 1, "stars": 1, "won": "yes"}}, "streak": {"current": 0, "best": 0}})",
       "days.2027-01-03.won is \"yes\""},
      {R"({"version": 1, "days": {}})", "streak is missing"},
      {R"({"version": 1, "days": {}, "streak": {"current": -1, "best": 0}})",
       "streak.current is -1"},
      {R"({"version": 1, "days": {}, "streak": {"current": 2, "best": 2}})",
       "streak.lastWon is missing"},
      {R"({"version": 1, "days": {}, "streak": {"current": 1, "best": 1, "lastWon": "soon"}})",
       "streak.lastWon is \"soon\""},
  };
  for (const auto& c : cases) {
    // A row passes only through the XmlError handler: text that is accepted reaches ADD_FAILURE,
    // and an exception of another type fails the test.
    try {
      (void)DailyRecords::fromText(c.bytes, "/data/daily.json");
      ADD_FAILURE() << "read: " << c.bytes;
    } catch (const game::XmlError& err) {
      EXPECT_THAT(err.what(), HasSubstr("/data/daily.json")) << c.bytes;
      EXPECT_THAT(err.what(), HasSubstr(c.says)) << c.bytes;
      EXPECT_EQ(err.kind(), game::XmlError::Kind::Damaged);
    }
  }
}

// The book holds negative points and a lost day later than the streak's last win. Both are valid,
// so fromText must not refuse them as damage.
TEST(DailyRecordsText, WritesWhatItReads) {
  DailyRecords::Book book;
  book.days["2027-01-03"] = {120, 2, true};
  book.days["2027-01-04"] = {-10, 0, false};
  book.streak = game::DayStreak(day("2027-01-03"), 3, 5);
  const auto back = DailyRecords::fromText(DailyRecords::toText(book), "daily.json");
  EXPECT_EQ(DailyRecords::toText(back), DailyRecords::toText(book));
}

}  // namespace
