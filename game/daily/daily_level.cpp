/*
 * Lets callers open today's level through the engine's DailyLevels module; without that module
 * both functions return false.
 */
#include "game/daily/daily_level.h"

#include "game/daily/daily_levels.h"

namespace game {

bool openDailyLevel(engine::Engine& engine) {
  DailyLevels* daily = DailyLevels::find(engine);
  return daily && daily->open();
}

bool dailyLevelReady(engine::Engine& engine) {
  DailyLevels* daily = DailyLevels::find(engine);
  return daily && daily->ready();
}

}  // namespace game
