#pragma once

#include <filesystem>
#include <string>

namespace game {

/// A fingerprint of a level as it loads: a 64-bit FNV-1a hash, in 16 hex digits, over the
/// bytes of its scene file and of every file it includes (in the order the loader merges them,
/// each with its name), so a replay made against other files is known before it plays. Includes
/// are found in `scenesDir` as the scene loader finds them. Throws std::runtime_error naming the
/// file that cannot be read.
[[nodiscard]] std::string levelFingerprint(const std::filesystem::path& sceneFile,
                                           const std::filesystem::path& scenesDir);

}  // namespace game
