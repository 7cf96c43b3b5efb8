// The statistics screen's rows and their value texts, in the three languages.
#include "game/screens/stats_model.h"

#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <string>
#include <vector>

#include "game/daily/daily_records.h"
#include "tests/support/game_fixture.h"

namespace {

using game::StatRow;
using game::StatsModel;

class StatsModelTest : public testing_support::GameFixture {};

TEST_F(StatsModelTest, EveryRowHasANameInEveryLanguage) {
  for (const char* code : {"en", "de", "fr"}) {
    // Applied before the model is made, so that its texts are read with this language in effect; a
    // key that comes back unchanged counts as a missing text.
    language().Apply(code);
    const StatsModel model(engine());
    for (const auto& row : StatsModel::rows()) {
      EXPECT_NE(model.name(row.row), row.name) << code << ": " << row.name << " has no words";
      EXPECT_FALSE(model.name(row.row).empty());
    }
    EXPECT_NE(model.title(), "stats.title");
  }
}

TEST_F(StatsModelTest, ValuesArePlainDigitsAndTheTimeReadsInHoursAndMinutes) {
  game::PlayTotals t;
  // The totals go by position and hold no stars or streak, which are handed over separately as 87
  // and 5. The last is the seconds played: 7500 s are 125 minutes, so 2 h 05 min.
  t.values = {12, 12345, 41, 18, 9, 22, 7500};
  const StatsModel model(strings(), t, 87, 5);
  struct Case {
    StatRow row;
    const char* text;
  };
  for (const Case& c : std::vector<Case>{{StatRow::levelsWon, "12"},
                                         {StatRow::stars, "87"},
                                         {StatRow::sweets, "12345"},
                                         {StatRow::clocks, "41"},
                                         {StatRow::gifts, "18"},
                                         {StatRow::sours, "9"},
                                         {StatRow::bombs, "22"},
                                         {StatRow::timePlayed, "2 h 05 min"},
                                         {StatRow::bestStreak, "5"}})
    EXPECT_EQ(model.value(c.row), c.text) << static_cast<int>(c.row);
}

// The seconds left over are dropped, a negative time counts as none, and the minutes are padded to
// two digits once there are hours. INT_MAX is 2147483647 s, or 35791394 whole minutes: 596523
// hours and 14 minutes.
TEST_F(StatsModelTest, DurationsRoundDownToWholeMinutes) {
  struct Case {
    int seconds;
    const char* text;
  };
  for (const Case& c : std::vector<Case>{{0, "0 min"},
                                         {59, "0 min"},
                                         {720, "12 min"},
                                         {3599, "59 min"},
                                         {3600, "1 h 00 min"},
                                         {7500, "2 h 05 min"},
                                         {-5, "0 min"},
                                         {INT_MAX, "596523 h 14 min"}})
    EXPECT_EQ(StatsModel::durationText(strings(), c.seconds), c.text) << c.seconds;
}

// Level 1 gives 3, the better of 2 and 3, level 2 gives 1 and level 3 gives 0, which makes 4;
// adding both records of level 1 would make 6.
TEST_F(StatsModelTest, StarsAreEachLevelsBestOfItsPlainAndAssistedRecords) {
  scores().RecordLevel(1, 100, 2);
  scores().RecordLevel(1, 120, 3, true);  // an assisted three beats the plain two
  scores().RecordLevel(2, 90, 1);
  scores().RecordLevel(3, 40, 0);
  EXPECT_EQ(StatsModel(engine()).value(StatRow::stars), "4");
}

TEST_F(StatsModelTest, TheBestStreakIsTheDailyLevelsOwn) {
  EXPECT_EQ(StatsModel(engine()).value(StatRow::bestStreak), "0") << "no daily level won yet";
  game::DailyRecords::Book book;
  book.streak = game::DayStreak(20000, 2, 5);
  // The stream is a temporary, closed at the end of the statement, so the file is complete before
  // the next model reads it.
  std::ofstream(engine().platform().persistentDataPath + "/daily.json")
      << game::DailyRecords::toText(book);
  EXPECT_EQ(StatsModel(engine()).value(StatRow::bestStreak), "5");
}

}  // namespace
