#pragma once

#include <optional>

namespace game {

/// Days in a row with a daily level won, counted in the order the wins are played:
/// - the first win makes it 1; a second win on the same day changes nothing;
/// - a win on the day after the last won day adds one; a win after a gap starts again at 1;
/// - a win dated before the last won day (the device clock went back) neither adds to the
///   streak nor ends it, and the last won day stays;
/// - a win dated more than kClockWrongDays before the last won day means that day came from a
///   clock set far ahead: the streak is kept as it is, and this day becomes the last won day,
///   so that the days after it count again.
/// The best streak is the longest the streak has been.
class DayStreak {
 public:
  static constexpr long kClockWrongDays = 30;

  DayStreak() = default;
  DayStreak(std::optional<long> lastWonDay, int current, int best)
      : lastWon_(lastWonDay), current_(current), best_(best < current ? current : best) {}

  /// Counts a win on `day` (days since 1970-01-01).
  void won(long day);

  /// The streak as it stands on `today`: the stored one while its last day is today or
  /// yesterday (or later: a clock gone back), 0 once a day has been missed.
  [[nodiscard]] int on(long today) const;
  [[nodiscard]] int current() const { return current_; }
  [[nodiscard]] int best() const { return best_; }
  [[nodiscard]] std::optional<long> lastWonDay() const { return lastWon_; }

 private:
  std::optional<long> lastWon_;
  int current_ = 0;
  int best_ = 0;
};

}  // namespace game
