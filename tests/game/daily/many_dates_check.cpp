// Thirty days in a row, each checked as the game checks it: the bot wins the day's level in at
// least 19 of 20 seeds with its final target. Release suite only: it plays about eight hundred
// levels.
#include <gtest/gtest.h>

#include <string>

#include "game/daily/daily_check.h"
#include "game/daily/daily_date.h"

namespace {

using game::DailyDate;

class ThirtyDays : public ::testing::TestWithParam<int> {};

TEST_P(ThirtyDays, TheBotWinsTheDaysLevelWithItsTarget) {
  const DailyDate date =
      DailyDate::fromDayNumber(DailyDate::parse("2027-01-01")->dayNumber() + GetParam());
  const game::DailyVerdict v = game::checkDailyLevel(CANDYBEAM_ASSET_DIR, date);
  EXPECT_GE(v.botWins, game::kLeastBotWins) << date.text() << " attempt " << v.attempt;
  EXPECT_GE(v.targets.target, 10) << date.text();
  EXPECT_GT(v.targets.twoStars, v.targets.target);
  EXPECT_GT(v.targets.threeStars, v.targets.twoStars);
  // Checked again with the final target, seed by seed, as a player's run would go.
  int wins = 0;
  for (int seed = 1; seed <= game::kCheckSeeds; ++seed)
    wins += game::playDailyScene(CANDYBEAM_ASSET_DIR, v.scene, seed, game::DailyPlayer::Bot).won;
  EXPECT_GE(wins, game::kLeastBotWins) << date.text();
  RecordProperty("attempt", v.attempt);
}

INSTANTIATE_TEST_SUITE_P(Dates, ThirtyDays, ::testing::Range(0, 30),
                         [](const auto& p) { return "Day" + std::to_string(p.param); });

}  // namespace
