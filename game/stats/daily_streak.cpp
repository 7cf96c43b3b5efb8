#include "game/stats/daily_streak.h"

#include "game/daily/daily_records.h"

namespace game {

int bestDailyStreak(engine::Engine& engine) {
  // The daily level keeps its day streak in daily.json; read as it stands now.
  DailyRecords& records = DailyRecords::of(engine);
  records.Load();
  return records.book().streak.best();
}

}  // namespace game
