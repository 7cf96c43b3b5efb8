// What the daily level's check costs: making a day's candidate, one run of it by the bot, and
// the whole check of a day (the person's runs that set the target, then the bot's twenty).
#include <benchmark/benchmark.h>

#include <string>

#include "game/daily/daily_check.h"
#include "game/daily/daily_date.h"
#include "game/daily/daily_generator.h"

namespace {

const game::DailyDate kDay = *game::DailyDate::parse("2027-01-03");

void BM_DailyGenerate(benchmark::State& state) {
  for (auto _ : state) {
    const game::DailyLayout layout = game::generateDailyLayout(kDay, 0);
    benchmark::DoNotOptimize(game::dailySceneText(layout, {100, 130, 160}, kDay.text()));
  }
}
BENCHMARK(BM_DailyGenerate);

void BM_DailyBotRun(benchmark::State& state) {
  const std::string scene =
      game::dailySceneText(game::generateDailyLayout(kDay, 0), {100, 130, 160}, kDay.text());
  std::uint64_t seed = 1;
  for (auto _ : state)
    benchmark::DoNotOptimize(
        game::playDailyScene(CANDYBEAM_ASSET_DIR, scene, seed++, game::DailyPlayer::Bot));
}
BENCHMARK(BM_DailyBotRun)->Unit(benchmark::kMillisecond);

void BM_DailyWholeCheck(benchmark::State& state) {
  long day = kDay.dayNumber();
  for (auto _ : state)
    benchmark::DoNotOptimize(
        game::checkDailyLevel(CANDYBEAM_ASSET_DIR, game::DailyDate::fromDayNumber(day++)));
}
BENCHMARK(BM_DailyWholeCheck)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
