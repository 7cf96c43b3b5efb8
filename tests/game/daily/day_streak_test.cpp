// The day streak counts daily wins in the order they are played: days in a row add one, a gap
// starts again, and a device clock that goes back (or was set far ahead) never breaks it.
#include "game/daily/day_streak.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/daily/daily_date.h"

namespace {

using game::DailyDate;
using game::DayStreak;

// Plays series of daily wins into a DayStreak and checks the count, the best and the last won day
// after every win, then checks what the streak shows on a given day and how dates are read. The
// streak works on day numbers, so dates are turned into numbers on the way in and back into text
// for comparison; month ends, year ends and leap days thus rest on DailyDate, which has its own
// test at the end. The text given here must be a real date, since the result of parse is
// dereferenced at once.
long day(const char* text) { return DailyDate::parse(text)->dayNumber(); }

// One win and the state expected right after it. The expected lastWon differs from the day of the
// win when the streak ignores a win from a clock gone back.
struct Step {
  const char* won;  // the date of the win played
  int current, best;
  const char* lastWon;
};

// The name becomes part of the test's name, so it must be unique among the stories and made of
// letters and digits only.
struct Story {
  const char* name;
  std::vector<Step> steps;
};

class DayStreakStories : public ::testing::TestWithParam<Story> {};

TEST_P(DayStreakStories, StreakAndBestAfterEachWin) {
  // One streak lives through the whole story, so each step's numbers depend on the steps before it
  // and their order matters.
  DayStreak streak;
  int i = 0;
  for (const Step& s : GetParam().steps) {
    streak.won(day(s.won));
    SCOPED_TRACE("win " + std::to_string(++i) + " on " + s.won);
    EXPECT_EQ(streak.current(), s.current);
    EXPECT_EQ(streak.best(), s.best);
    // Asserted because the next line dereferences the value.
    ASSERT_TRUE(streak.lastWonDay());
    EXPECT_EQ(DailyDate::fromDayNumber(*streak.lastWonDay()).text(), s.lastWon);
  }
}

// Two stories go back in time with different results. From January 11 back to January 5 the win is
// ignored: the count stays 2 and the last won day stays January 11, so January 12 makes 3. From
// 2090 back to 2027 the last won day moves back too and the count is 1, so the following days can
// add to it again.
INSTANTIATE_TEST_SUITE_P(Days, DayStreakStories,
                         ::testing::Values(Story{"DaysInARowAcrossAMonthAndAYear",
                                                 {{"2026-12-30", 1, 1, "2026-12-30"},
                                                  {"2026-12-31", 2, 2, "2026-12-31"},
                                                  {"2027-01-01", 3, 3, "2027-01-01"}}},
                                           Story{"AGapStartsAgainAndKeepsTheBest",
                                                 {{"2027-01-01", 1, 1, "2027-01-01"},
                                                  {"2027-01-02", 2, 2, "2027-01-02"},
                                                  {"2027-01-04", 1, 2, "2027-01-04"},
                                                  {"2027-01-05", 2, 2, "2027-01-05"},
                                                  {"2027-01-06", 3, 3, "2027-01-06"}}},
                                           Story{"TheSameDayTwiceCountsOnce",
                                                 {{"2027-01-01", 1, 1, "2027-01-01"},
                                                  {"2027-01-01", 1, 1, "2027-01-01"},
                                                  {"2027-01-02", 2, 2, "2027-01-02"},
                                                  {"2027-01-02", 2, 2, "2027-01-02"}}},
                                           Story{"AClockGoneBackNeitherGrowsNorEndsIt",
                                                 {{"2027-01-10", 1, 1, "2027-01-10"},
                                                  {"2027-01-11", 2, 2, "2027-01-11"},
                                                  {"2027-01-05", 2, 2, "2027-01-11"},
                                                  {"2027-01-06", 2, 2, "2027-01-11"},
                                                  {"2027-01-12", 3, 3, "2027-01-12"}}},
                                           Story{"AFarFutureDayThenTheRealClockAgain",
                                                 {{"2027-01-01", 1, 1, "2027-01-01"},
                                                  {"2027-01-02", 2, 2, "2027-01-02"},
                                                  {"2090-06-01", 1, 2, "2090-06-01"},
                                                  // The clock is right again: that future day was
                                                  // wrong, the count goes on.
                                                  {"2027-01-03", 1, 2, "2027-01-03"},
                                                  {"2027-01-04", 2, 2, "2027-01-04"},
                                                  {"2027-01-05", 3, 3, "2027-01-05"}}},
                                           Story{"LeapDay",
                                                 {{"2028-02-28", 1, 1, "2028-02-28"},
                                                  {"2028-02-29", 2, 2, "2028-02-29"},
                                                  {"2028-03-01", 3, 3, "2028-03-01"}}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Reading the streak for a day is separate from winning: won() stores the count and on() decides
// whether it still stands. With the last win on January 3 and a count of 2, January 4 still shows
// 2 because that day can yet be won, while January 5 shows 0 because January 4 was missed.
TEST(DayStreak, StandsWhileTodayOrYesterdayWasWonAndIsZeroAfterAMissedDay) {
  DayStreak streak;
  EXPECT_EQ(streak.on(day("2027-01-03")), 0);
  streak.won(day("2027-01-02"));
  streak.won(day("2027-01-03"));
  EXPECT_EQ(streak.on(day("2027-01-03")), 2);
  EXPECT_EQ(streak.on(day("2027-01-04")), 2);
  EXPECT_EQ(streak.on(day("2027-01-05")), 0);
  EXPECT_EQ(streak.on(day("2027-01-01")), 2);  // a clock gone back shows it still
}

TEST(DailyDate, ReadsRealDaysOnly) {
  // Accepted dates run from 1970-01-01 to 9999-12-31 in exactly the form YYYY-MM-DD. February 29
  // passes in 2028, a leap year, and fails in 2027; a missing zero, a trailing space or a plus
  // sign in place of a digit is refused as well.
  const struct {
    const char* text;
    bool ok;
  } cases[] = {
      {"2027-01-03", true},   {"2028-02-29", true},  {"1970-01-01", true},  {"9999-12-31", true},
      {"2027-02-29", false},  {"2027-13-01", false}, {"2027-00-10", false}, {"2027-01-32", false},
      {"1969-12-31", false},  {"2027-1-3", false},   {"2027/01/03", false}, {"20270103", false},
      {"2027-01-03 ", false}, {"+027-01-03", false}, {"", false},           {"today", false}};
  for (const auto& c : cases) {
    const auto date = DailyDate::parse(c.text);
    EXPECT_EQ(date.has_value(), c.ok) << '"' << c.text << '"';
    // Only accepted rows hold a date to convert. Going to a day number and back must give the same
    // text, which the streak and the records rely on.
    if (date) {
      EXPECT_EQ(date->text(), c.text);
      EXPECT_EQ(DailyDate::fromDayNumber(date->dayNumber()).text(), c.text);
    }
  }
  // Day numbers count from 1970-01-01 as day 0. The next check crosses a year's end: one day from
  // December 31 to January 1 and three more to January 4 make 4.
  EXPECT_EQ(DailyDate::parse("1970-01-02")->dayNumber(), 1);
  EXPECT_EQ(
      DailyDate::parse("2027-01-04")->dayNumber() - DailyDate::parse("2026-12-31")->dayNumber(), 4);
}

}  // namespace
