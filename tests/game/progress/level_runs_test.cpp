/*
 * Pins down the order of a level's record table and how two tables become one, by running small
 * lists of runs through LevelRuns. More points go first, then more time left; with both equal the
 * earlier day goes first, or on the same day the run without an assist. A full table holds three
 * runs. The last test covers the day strings that the runs carry.
 */
#include "game/progress/level_runs.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace {

using game::LevelRun;
using game::LevelRuns;

struct AddCase {
  const char* name;
  std::vector<LevelRun> before;  ///< the table's runs, in any order
  LevelRun run;                  ///< the run just finished
  std::optional<int> place;      ///< where it placed
  std::vector<LevelRun> after;   ///< the table afterwards, best first
};

class AddTest : public testing::TestWithParam<AddCase> {};

TEST_P(AddTest, ARunTakesItsPlaceAndTheTableKeepsTheBestThree) {
  const AddCase& c = GetParam();
  LevelRuns table(c.before);
  // The place counts from 1 and is empty for a run that did not get into the table.
  EXPECT_EQ(table.add(c.run), c.place);
  EXPECT_EQ(table.runs(), c.after);
}

// The three differ in points and stars alone, so time left, day and assist play no part in the
// cases that use just these.
const LevelRun kA{300, 3, 10, "2027-01-02", false};
const LevelRun kB{200, 2, 10, "2027-01-02", false};
const LevelRun kC{100, 1, 10, "2027-01-02", false};

// For example, a run of 150 against 300, 200 and 100 comes third and drops the 100. In the last
// case the table starts with four runs out of order; 250 goes in behind 300, and of the rest just
// 200 still fits.
INSTANTIATE_TEST_SUITE_P(
    Runs, AddTest,
    testing::Values(
        AddCase{"firstRunIsTheRecord", {}, kC, 1, {kC}},
        AddCase{"morePointsGoFirst", {kB, kC}, kA, 1, {kA, kB, kC}},
        AddCase{"betweenTwo", {kA, kC}, kB, 2, {kA, kB, kC}},
        AddCase{"aFourthPushesOutTheWorst",
                {kA, kB, kC},
                {150, 2, 0, "2027-01-03", false},
                3,
                {kA, kB, {150, 2, 0, "2027-01-03", false}}},
        AddCase{"worseThanThreeDoesNotPlace",
                {kA, kB, kC},
                {99, 1, 60, "2027-01-01", false},
                std::nullopt,
                {kA, kB, kC}},
        AddCase{"samePointsMoreTimeLeftGoesFirst",
                {kB},
                {200, 2, 11, "2027-01-09", false},
                1,
                {{200, 2, 11, "2027-01-09", false}, kB}},
        AddCase{"samePointsAndTimeTheEarlierDayStaysFirst",
                {kB},
                {200, 2, 10, "2027-01-03", false},
                2,
                {kB, {200, 2, 10, "2027-01-03", false}}},
        AddCase{"anEqualRunStandsBehindTheOneThereFirst", {kA, kB}, kB, 3, {kA, kB, kB}},
        AddCase{"anEqualRunBehindThreeDoesNotPlace", {kA, kB, kC}, kC, std::nullopt, {kA, kB, kC}},
        AddCase{"negativePointsPlaceToo",
                {},
                {-40, 0, 0, "2027-01-02", false},
                1,
                {{-40, 0, 0, "2027-01-02", false}}},
        AddCase{"theRunWithoutAnAssistGoesFirstOnATie",
                {{200, 2, 10, "2027-01-02", true}},
                kB,
                1,
                {kB, {200, 2, 10, "2027-01-02", true}}},
        AddCase{"aTableOutOfOrderIsSortedAndCut",
                {kC, kB, {1, 0, 0, "2027-01-01", false}, kA},
                {250, 2, 0, "2027-01-01", true},
                2,
                {kA, {250, 2, 0, "2027-01-01", true}, kB}}),
    [](const auto& p) { return std::string(p.param.name); });

struct MergeCase {
  const char* name;
  std::vector<LevelRun> a, b;
  std::vector<LevelRun> merged;
};

class MergeTest : public testing::TestWithParam<MergeCase> {};

TEST_P(MergeTest, KeepsTheBestThreeOfBothAndLosesNoBetterRun) {
  const MergeCase& c = GetParam();
  EXPECT_EQ(LevelRuns::merged(LevelRuns(c.a), LevelRuns(c.b)).runs(), c.merged);
  EXPECT_EQ(LevelRuns::merged(LevelRuns(c.b), LevelRuns(c.a)).runs(), c.merged)
      << "either way round";
}

// A run found in both tables is taken as the same run, so it counts as often as in the table that
// has it more often: twice in one and once in the other gives two, not three.
INSTANTIATE_TEST_SUITE_P(
    Tables, MergeTest,
    testing::Values(
        MergeCase{"oneEmpty", {kA, kC}, {}, {kA, kC}},
        MergeCase{"theSameFileReadAgainCountsOnce", {kA, kB}, {kA, kB}, {kA, kB}},
        MergeCase{"aRunTwiceInOneStaysTwice", {kB, kB}, {kB}, {kB, kB}},
        MergeCase{"theBestOfBoth", {kA, kC}, {kB, {50, 1, 0, "2027-01-01", false}}, {kA, kB, kC}},
        MergeCase{"worseRunsPushOutNothing",
                  {kA, kB, kC},
                  {{10, 0, 0, "2027-01-01", false}, {20, 0, 0, "2027-01-01", false}},
                  {kA, kB, kC}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(RunDate, IsTheDayInUtcAndOnlyRealDaysAreDates) {
  using std::chrono::sys_days;
  using namespace std::chrono_literals;
  const auto day = sys_days{std::chrono::year{2027} / 1 / 3};
  EXPECT_EQ(game::utcDate(day), "2027-01-03");
  EXPECT_EQ(game::utcDate(day + 23h + 59min), "2027-01-03");
  // The day is midnight UTC, so one second less falls on the day before.
  EXPECT_EQ(game::utcDate(day - 1s), "2027-01-02");
  for (const char* good : {"2027-01-03", "2028-02-29", "1999-12-31"})
    EXPECT_TRUE(game::isRunDate(good)) << good;
  // 2027 is no leap year, unlike 2028 above, so its February ends on the 28th. The others have a
  // month or day out of range, a missing zero, other separators, trailing text or no digits.
  for (const char* bad : {"2027-02-29", "2027-13-01", "2027-00-10", "2027-1-03", "2027/01/03",
                          "2027-01-03T00", "", "abcd-ef-gh", "2027-01-32"})
    EXPECT_FALSE(game::isRunDate(bad)) << bad;
}

}  // namespace
