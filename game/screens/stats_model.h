#pragma once

#include <span>
#include <string>
#include <string_view>

#include "game/stats/play_totals.h"

namespace engine {
class Engine;
class Strings;
}  // namespace engine

namespace game {

/// The statistics screen's rows, top to bottom.
enum class StatRow : unsigned char {
  levelsWon,
  stars,
  sweets,
  clocks,
  gifts,
  sours,
  bombs,
  timePlayed,
  bestStreak,
};

/// One row: its label's name in the panel menu's scene and the key of its words.
struct StatRowInfo {
  StatRow row;
  std::string_view id;    ///< "levelsWon": the panel's labels are "levelsWonName", "levelsWonValue"
  std::string_view name;  ///< "stats.levelsWon"
};

/// What the statistics screen of both menus shows: each row's name and value text, from the
/// player's totals (PlayStats), the stars of the level records (LevelScores: each level's best of
/// its plain and assisted stars, summed) and the daily level's best streak. Numbers are plain
/// digits whatever the locale; the time played reads "2 h 05 min", or "12 min" under an hour.
class StatsModel final {
 public:
  /// The engine's totals, read when it is made (the file as last stored, and this run's counts).
  explicit StatsModel(engine::Engine& engine);
  /// Given values, in `strings`' words.
  StatsModel(const engine::Strings& strings, const PlayTotals& totals, int stars, int bestStreak);

  [[nodiscard]] static std::span<const StatRowInfo> rows();

  [[nodiscard]] std::string_view title() const;
  [[nodiscard]] std::string_view name(StatRow row) const;
  [[nodiscard]] std::string value(StatRow row) const;

  /// "2 h 05 min" for 7500 s, "12 min" for 720 s (whole minutes, rounded down).
  [[nodiscard]] static std::string durationText(const engine::Strings& strings, int seconds);

 private:
  const engine::Strings& strings_;
  PlayTotals totals_;
  int stars_ = 0;
  int bestStreak_ = 0;
};

}  // namespace game
