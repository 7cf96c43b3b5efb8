#pragma once

namespace engine {
class Engine;
}

namespace game {

/// The best run of days in a row on which the player won the daily level, as the statistics
/// screen shows it: the daily level's records (DailyRecords, daily.json) as they stand now; 0
/// before a daily level was won.
[[nodiscard]] int bestDailyStreak(engine::Engine& engine);

}  // namespace game
