#pragma once

#include <utility>

#include "engine/core/component.h"

namespace game {

/// How many stars a finished level earns: none below its target, one for reaching it, two
/// and three for passing it by this level's own thresholds. Authored on each level, beside
/// its outcome; the thresholds are points, as the target is.
class LevelStars final : public engine::Behaviour {
 public:
  static constexpr int kMostStars = 3;

  int TwoStars = 0;    ///< points for two stars; 0 or not above the target: a quarter over it
  int ThreeStars = 0;  ///< points for three; 0 or not above two stars': half over the target

  /// Stars for `points` in a level whose target is `target`.
  [[nodiscard]] int starsFor(int points, int target) const;
  /// The thresholds in force for a target: {two, three}, each above the one before, except
  /// at the top of int's range, where they stop.
  [[nodiscard]] std::pair<int, int> thresholds(int target) const;
};

}  // namespace game
