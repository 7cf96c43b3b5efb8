#include "game/daily/day_streak.h"

#include <algorithm>

namespace game {

void DayStreak::won(long day) {
  if (!lastWon_) {
    current_ = 1;
    lastWon_ = day;
  } else if (day == *lastWon_ + 1) {
    current_ = current_ < 0x7fffffff ? current_ + 1 : current_;
    lastWon_ = day;
  } else if (day > *lastWon_ + 1) {
    current_ = 1;
    lastWon_ = day;
  } else if (day < *lastWon_ - kClockWrongDays) {
    lastWon_ = day;  // the last won day came from a clock set far ahead
  }
  // The same day again, or a clock gone back a little: nothing changes.
  best_ = std::max(best_, current_);
}

int DayStreak::on(long today) const {
  if (!lastWon_ || today > *lastWon_ + 1) return 0;
  return current_;
}

}  // namespace game
