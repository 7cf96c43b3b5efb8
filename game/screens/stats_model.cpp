/*
 * Gathers the player's totals, stars and daily streak and turns them into the texts of the
 * statistics rows. The constructor that takes an engine reads the numbers once and hands them to
 * the other one; name() and value() then work on those copies, so later play shows only in a new
 * model. The words are looked up at each call through a kept reference, so the Strings must
 * outlive the model.
 */
#include "game/screens/stats_model.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <map>

#include "engine/assets/strings.h"
#include "engine/core/engine.h"
#include "game/progress/level_scores.h"
#include "game/stats/daily_streak.h"
#include "game/stats/play_stats.h"

namespace game {
namespace {

// rows() hands these out in this order. name() searches by the `row` field and uses what it finds
// unchecked, so each StatRow needs an entry.
constexpr std::array<StatRowInfo, 9> kRows = {{
    {StatRow::levelsWon, "levelsWon", "stats.levelsWon"},
    {StatRow::stars, "stars", "stats.stars"},
    {StatRow::sweets, "sweets", "stats.sweets"},
    {StatRow::clocks, "clocks", "stats.clocks"},
    {StatRow::gifts, "gifts", "stats.gifts"},
    {StatRow::sours, "sours", "stats.sours"},
    {StatRow::bombs, "bombs", "stats.bombs"},
    {StatRow::timePlayed, "timePlayed", "stats.timePlayed"},
    {StatRow::bestStreak, "bestStreak", "stats.bestStreak"},
}};

/// Each level's best stars, plain or assisted, summed.
int starsOf(engine::Engine& engine) {
  auto* scores = engine.module<LevelScores>();
  if (!scores) return 0;
  // A level with 2 plain and 3 assisted stars counts 3, not 5. A level missing from the map starts
  // at 0, so one found in only one of the two records still counts.
  std::map<int, int> best;
  for (const auto& [level, r] : scores->Records()) best[level] = std::max(best[level], r.stars);
  for (const auto& [level, r] : scores->AssistedRecords())
    best[level] = std::max(best[level], r.stars);
  int sum = 0;
  for (const auto& [level, stars] : best) sum += stars;
  return sum;
}

PlayTotals totalsOf(engine::Engine& engine) {
  PlayStats* stats = PlayStats::find(engine);
  if (!stats) return {};
  // Load() has to come before Totals(), so that the stored counts are in what is returned.
  stats->Load();
  return stats->Totals();
}

}  // namespace

StatsModel::StatsModel(engine::Engine& engine)
    : StatsModel(engine::Strings::of(engine), totalsOf(engine), starsOf(engine),
                 bestDailyStreak(engine)) {}

StatsModel::StatsModel(const engine::Strings& strings, const PlayTotals& totals, int stars,
                       int bestStreak)
    : strings_(strings), totals_(totals), stars_(stars), bestStreak_(bestStreak) {}

std::span<const StatRowInfo> StatsModel::rows() { return kRows; }

std::string_view StatsModel::title() const { return strings_.text("stats.title", "Statistics"); }

std::string_view StatsModel::name(StatRow row) const {
  const auto it = std::find_if(kRows.begin(), kRows.end(),
                               [row](const StatRowInfo& r) { return r.row == row; });
  return strings_.text(it->name);
}

std::string StatsModel::durationText(const engine::Strings& strings, int seconds) {
  // A negative time counts as 0. 3599 s is 59 whole minutes and keeps the short form; 3600 s is 60
  // and becomes 1 hour and "00" minutes.
  const int minutes = std::max(seconds, 0) / 60;
  if (minutes < 60) return strings.format("stats.minutes", {fmt::format("{}", minutes)});
  return strings.format("stats.hoursMinutes",
                        {fmt::format("{}", minutes / 60), fmt::format("{:02}", minutes % 60)});
}

std::string StatsModel::value(StatRow row) const {
  const auto count = [](int n) { return fmt::format("{}", n); };  // digits only, no grouping
  // There is no default, so a compiler that checks enum switches can point out a StatRow without a
  // case.
  switch (row) {
    case StatRow::levelsWon:
      return count(totals_[Counter::levelsWon]);
    case StatRow::stars:
      return count(stars_);
    case StatRow::sweets:
      return count(totals_[Counter::sweetsCaught]);
    case StatRow::clocks:
      return count(totals_[Counter::clocksCaught]);
    case StatRow::gifts:
      return count(totals_[Counter::giftsCaught]);
    case StatRow::sours:
      return count(totals_[Counter::soursCaught]);
    case StatRow::bombs:
      return count(totals_[Counter::bombsBurst]);
    case StatRow::timePlayed:
      return durationText(strings_, totals_[Counter::secondsPlayed]);
    case StatRow::bestStreak:
      return count(bestStreak_);
  }
  return {};
}

}  // namespace game
