#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "game/daily/daily_generator.h"

namespace game {

class DailyDate;

/// Who plays a check run.
enum class DailyPlayer { Bot, Human };

/// One run of a daily scene: the points at the end and the target they were set against.
struct DailyRun {
  int points = 0;
  int target = 0;
  bool won = false;
};

/// A day's level as the check left it: the scene text with its target and stars, and how the
/// bot fared with that target.
struct DailyVerdict {
  std::string date;
  int attempt = 0;
  int world = 1;
  DailyTargets targets;
  int humanMedian = 0;
  int botWins = 0;  ///< of kCheckSeeds
  std::string scene;
};

/// The bot must win this many of kCheckSeeds for a level to be offered.
inline constexpr int kCheckSeeds = 20;
inline constexpr int kLeastBotWins = 19;
/// Runs of the model of a person the target is set from.
inline constexpr int kHumanSeeds = 5;
/// Candidates tried before the day falls back to its last one, which is made easy to be sure.
inline constexpr int kMostAttempts = 8;

/// Plays `sceneText` to its end in an engine of its own on this thread (headless, a fixed frame
/// time, no data folder, so nothing is saved), with the bot or the model of a person seeded by
/// `seed`. The level's clock bounds the run. Uses the game's statics of this thread.
[[nodiscard]] DailyRun playDailyScene(const std::filesystem::path& assetDir,
                                      const std::string& sceneText, std::uint64_t seed,
                                      DailyPlayer player);

/// The targets set from the model of a person's points over kHumanSeeds runs: the target at
/// 85% of their median (rounded down to fives), kept within what the sweets alone pay; two and
/// three stars at 30% and 60% above the target, as far as the field pays.
[[nodiscard]] DailyTargets targetsFrom(int humanMedian, int sweetPoints);

/// Makes a day's candidate number `attempt`.
using DailyCandidates = std::function<DailyLayout(const DailyDate& date, int attempt)>;

/// Makes and checks the day's level: candidate 0, 1, ... (generateDailyLayout unless told)
/// until the bot wins one in at least kLeastBotWins of kCheckSeeds seeds with its final target.
[[nodiscard]] DailyVerdict checkDailyLevel(const std::filesystem::path& assetDir,
                                           const DailyDate& date,
                                           const DailyCandidates& candidates = {});

}  // namespace game
