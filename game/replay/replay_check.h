#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "game/replay/replay_file.h"

namespace game {

/// What a replay is checked against before it plays: this game's version, and the files its
/// level loads from.
struct ReplayCheck {
  std::string gameVersion;
  std::filesystem::path scenesDir;
  std::vector<std::string> sceneList;

  /// The scene file a replay of `level` plays in: scenesDir/LEVEL.json.
  [[nodiscard]] std::filesystem::path levelFile(const std::string& level) const;
  /// Throws ReplayError ("LABEL: what") when `replay` would not play as it was recorded: made by
  /// another version of the game, of a level this game does not have, or against other level
  /// files than `sceneFile` (empty: the level's own file) holds now.
  void playable(const ReplayData& replay, const std::string& label,
                const std::filesystem::path& sceneFile = {}) const;
  /// readFile, then playable.
  [[nodiscard]] ReplayData read(const std::filesystem::path& file,
                                const std::filesystem::path& sceneFile = {}) const;
};

}  // namespace game
