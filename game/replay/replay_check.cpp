/*
 * Refuses a replay that would not play here as it was recorded, with a message that opens with the
 * caller's label. The level's files are read and hashed only after the game version and the level
 * name have passed.
 */
#include "game/replay/replay_check.h"

#include <algorithm>
#include <stdexcept>

#include "engine/base/regular_file.h"
#include "engine/base/text_escape.h"
#include "game/replay/level_fingerprint.h"

namespace game {

std::filesystem::path ReplayCheck::levelFile(const std::string& level) const {
  return scenesDir / (level + ".json");
}

void ReplayCheck::playable(const ReplayData& replay, const std::string& label,
                           const std::filesystem::path& sceneFile) const {
  if (replay.gameVersion != gameVersion)
    throw ReplayError(label + ": made by game version " + engine::escaped(replay.gameVersion) +
                      ", this is " + gameVersion);
  // The name must begin with "Level" and be in the scene list, so other scenes in the list are
  // refused. A scene file given by the caller stands in for this test.
  const bool known = replay.level.rfind("Level", 0) == 0 &&
                     std::find(sceneList.begin(), sceneList.end(), replay.level) != sceneList.end();
  if (sceneFile.empty() && !known)
    throw ReplayError(label + ": no level named " + engine::quote(replay.level));
  const auto file = sceneFile.empty() ? levelFile(replay.level) : sceneFile;
  std::string hash;
  try {
    // Includes are looked up in scenesDir even when the caller gave a scene file from elsewhere.
    hash = levelFingerprint(file, scenesDir);
  } catch (const std::exception& err) {
    // Turned into a ReplayError, so callers that catch only that type also see unreadable level
    // files.
    throw ReplayError(label + ": its level cannot be read: " + err.what());
  }
  if (hash != replay.levelHash)
    throw ReplayError(label + ": made against another version of " + replay.level + "'s files (" +
                      engine::escaped(file.string(), engine::kMessageLength) + " has changed)");
}

ReplayData ReplayCheck::read(const std::filesystem::path& file,
                             const std::filesystem::path& sceneFile) const {
  ReplayData replay = ReplayData::readFile(file);
  playable(replay, "replay " + engine::escaped(file.string(), engine::kMessageLength), sceneFile);
  return replay;
}

}  // namespace game
