#pragma once

#include <string>

#include "engine/core/component.h"

namespace game {

/// The highest level the player may start, kept in memory for the whole run and stored with
/// the best score in the progress file. Static only: an instance holds and does nothing.
class Levels final : public engine::Behaviour {
 public:
  [[nodiscard]] static int MaxAllowLevel() { return maxAllowLevel; }

  /// Reads the progress file into Score::BestScore and the level, or creates it holding level 1
  /// when there is none. A failure is logged and leaves both values as they were.
  static void LoadLevels();
  /// Raises the level to `level` if that is higher and stores it with the best score. The level
  /// stays raised even when the write fails (the failure is logged).
  static void SaveLevels(int level);

  /// The progress file: the engine's saved-data folder + "/levels.xml".
  [[nodiscard]] static std::string path();

  /// Back to a fresh process's level 0 (tests, a new run).
  static void resetStatics() { maxAllowLevel = 0; }

 private:
  static void removeLeftovers(const std::string& file);
  static inline int maxAllowLevel = 0;
};

}  // namespace game
