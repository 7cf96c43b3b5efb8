#pragma once

#include <optional>
#include <string>

#include "engine/core/component.h"

namespace game {

/// The highest level the player may start, kept in memory for the whole run and stored with
/// the best score in the progress file. Static only: an instance holds and does nothing.
class Levels final : public engine::Behaviour {
 public:
  [[nodiscard]] static int MaxAllowLevel() { return maxAllowLevel; }

  /// Reads the progress file into Score::BestScore and the level, or creates it holding level 1
  /// when there is none. A failure is logged and leaves both values as they were. The saves this
  /// run queued are done first, so the file read is never older than they.
  static void LoadLevels();
  /// Raises the level to `level` if that is higher and stores it with the best score. The level
  /// stays raised even when the write fails (the failure is logged, kept in SaveError() and
  /// shown on screen). The write is queued (see saveInTurn): it returns at once, and the
  /// failure is known once the save is done.
  ///
  /// Copies of the game saving into one folder take turns under the file's lock, and each
  /// writes no value below what the file holds. A stored file that does not load is kept
  /// aside (see keepAside) before it is written over; one that cannot be read just now
  /// (permissions, I/O) is never written over: that save fails.
  static void SaveLevels(int level);

  /// The progress file: the engine's saved-data folder + "/levels.xml". Throws when the
  /// engine has no saved-data folder: the game never saves into the current folder.
  [[nodiscard]] static std::string path();

  /// Why the last save failed; none once a save has succeeded since.
  [[nodiscard]] static const std::optional<std::string>& SaveError() { return saveError; }

  /// Back to a fresh process's level 0 and no save failure (tests, a new run).
  static void resetStatics() {
    maxAllowLevel = 0;
    saveError.reset();
  }

 private:
  static inline thread_local int maxAllowLevel = 0;
  static inline thread_local std::optional<std::string> saveError;
};

}  // namespace game
