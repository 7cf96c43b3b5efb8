#include "game/progress/level_stars.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/math.h"

namespace game {

std::pair<int, int> LevelStars::thresholds(int target) const {
  const int base = std::max(target, 0);
  // A quarter and a half over the target, and always at least a point apart.
  // A target near the top of int's range holds the sums there instead of wrapping round.
  const auto over = [&](double share) {
    return engine::saturatingAdd(base, std::max(1, static_cast<int>(std::lround(base * share))));
  };
  const int two = TwoStars > base ? TwoStars : over(0.25);
  const int three =
      ThreeStars > two ? ThreeStars : std::max(over(0.5), engine::saturatingAdd(two, 1));
  return {two, three};
}

int LevelStars::starsFor(int points, int target) const {
  if (points < target) return 0;
  const auto [two, three] = thresholds(target);
  return points >= three ? 3 : points >= two ? 2 : 1;
}

}  // namespace game
