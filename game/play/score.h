#pragma once

#include "engine/core/component.h"
#include "engine/core/delegate.h"
#include "engine/core/static_event.h"

namespace game {

/// The level's score, target, best score and clock, shared by every part of a level. All of it
/// is static and outlives scenes; every change is announced through the four events.
class Score final : public engine::Behaviour {
 public:
  /// Handler of the score events: the new value, and the change that caused it.
  using Action = engine::Delegate<void(int total, int different)>;
  using Event = engine::StaticEvent<Score, int, int>;

  static inline int Points = 0;
  static inline int BestScore = 0;
  static inline int PointsMinInLevel = 50;
  static inline int PointsDiferent = 0;
  static inline int Time = 0;

  static inline Event OnTimeChanged;
  static inline Event OnTimeZero;
  static inline Event OnScoreChanged;
  static inline Event OnScoreComplied;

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
  static inline bool onlyOne = false;
};

}  // namespace game
