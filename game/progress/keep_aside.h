#pragma once

#include <string>

namespace game {

/// How many kept copies of one damaged file a folder holds at most.
inline constexpr int kKeptDamagedCopies = 3;

/// Moves a stored file that failed to load out of the way before anything is written over it,
/// so the record it may still hold is not lost: FILE becomes "FILE.damaged", or
/// "FILE.damaged-YYYYMMDD-HHMMSS" (UTC) when that name is taken. The entry itself is renamed,
/// whatever it is (a link is never followed). Of the kept copies the oldest stamped ones go
/// beyond kKeptDamagedCopies; folders among them are never removed. Call it under the file's
/// FileLock. Returns the kept copy's path; throws std::runtime_error naming `file`.
std::string keepAside(const std::string& file);

}  // namespace game
