#pragma once

#include "engine/core/component.h"
#include "engine/core/delegate.h"
#include "engine/core/static_event.h"

namespace game {

/// The level's score, target, best score and clock, shared by every part of a level. All of it
/// is static and outlives scenes; every change is announced through the four events. Each thread
/// has its own (as have the other statics of a level), so an engine checking a level on a thread
/// of its own plays a game apart from the one on screen.
class Score final : public engine::Behaviour {
 public:
  /// Handler of the score events: the new value, and the change that caused it.
  using Action = engine::Delegate<void(int total, int different)>;
  using Event = engine::StaticEvent<Score, int, int>;

  static inline thread_local int Points = 0;
  static inline thread_local int BestScore = 0;
  static inline thread_local int PointsMinInLevel = 50;
  static inline thread_local int PointsDiferent = 0;
  static inline thread_local int Time = 0;

  static inline thread_local Event OnTimeChanged;
  static inline thread_local Event OnTimeZero;
  static inline thread_local Event OnScoreChanged;
  static inline thread_local Event OnScoreComplied;

  /// Applies an award (negative counts subtract); raises OnScoreChanged, and OnScoreComplied
  /// when an armed score reaches the target.
  static void AddPoints(int count);
  /// Moves the clock (never below 0); raises OnTimeZero at 0 and when no "Candy" block is
  /// left, then OnTimeChanged.
  static void AddTime(int count);
  /// The score has reached the target.
  [[nodiscard]] static bool Levelcomplied() { return Points >= PointsMinInLevel; }

  /// Puts every static back to its first value, as in a fresh process (tests, a new run).
  static void resetStatics();
  /// Whether the next award that reaches the target announces it.
  [[nodiscard]] static bool armed() { return onlyOne; }

 private:
  static inline thread_local bool onlyOne = false;
};

}  // namespace game
