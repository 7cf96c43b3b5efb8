#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace game {

class DailyDate;

/// A daily level before its target is known: its world, clock, swing and blocks.
struct DailyLayout {
  int world = 1;           ///< 1 to 3, the include it takes its scenery and tune from
  int levelTime = 40;      ///< seconds on the clock
  int stepAngle = 50;      ///< the cannon's swing
  int sweetPoints = 0;     ///< what every sweet of the field pays together
  std::string idea;        ///< the layout's kind, for the scene's comment
  std::string blocksJson;  ///< the scene's "objects", a JSON array
};

/// The target and star thresholds set on a layout.
struct DailyTargets {
  int target = 50;
  int twoStars = 60;
  int threeStars = 70;
};

/// The seed of a day's `attempt`-th candidate: FNV-1a over "candybeam-daily:DATE:ATTEMPT", the
/// same on every machine and build.
[[nodiscard]] std::uint64_t dailySeed(std::string_view date, int attempt);

/// The day's `attempt`-th candidate (0 first): its world follows the date (the three in turn),
/// its layout (rows, a hedge, clusters, with blocks sliding or on rails) and blocks come from
/// dailySeed through the game's own random numbers, taking only their raw bits.
[[nodiscard]] DailyLayout generateDailyLayout(const DailyDate& date, int attempt);

/// The scene file text of a layout with its targets, in the shipped levels' form: the shared
/// part and the world included, the cannon's clock, target and swing and the outcome's stars
/// set by overrides, the blocks listed.
[[nodiscard]] std::string dailySceneText(const DailyLayout& layout, const DailyTargets& targets,
                                         std::string_view date);

}  // namespace game
