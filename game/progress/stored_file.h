#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/atomic_file.h"

namespace engine {
class Engine;
}

namespace game {

class XmlError;

/// A save writes "FILE.tmp-XXXXXX" first and renames it over FILE.
inline constexpr const char* kTemporarySuffix = engine::kTemporarySuffix;

/// Replaces the file with `bytes` so that it is always either the old or the new file (the
/// platform's engine::replaceFileAtomically: temporary file, flush, rename, folder synced).
/// Throws XmlError (kind Write) naming the file.
void replaceStoredFile(const std::string& fileName, std::string_view bytes);

/// The same write without telling the platform (a save off the main thread tells it later).
void writeStoredBytes(const std::string& fileName, std::string_view bytes);

/// The bytes of a regular file of at most 1 MiB; a link, FIFO, folder or device is refused
/// without being opened through. Throws XmlError whose kind tells a damaged file from a
/// missing one and from one that cannot be read just now.
[[nodiscard]] std::string readStoredFile(const std::string& fileName);

/// What a save does when reading the file it is about to replace (to keep the higher of each
/// value) failed with `err`: a missing file is nothing to keep; a damaged one is renamed aside
/// with a line in the game's log, and the save goes on; one that cannot be read just now stops
/// the save with an XmlError, since it may hold the player's record and be readable later.
void settleUnreadStoredFile(const std::string& file, const XmlError& err);

/// Runs a save of the player's progress. When it fails, why goes to `engine`'s log and on its
/// screen as "Progress could not be saved: WHY", and is returned; nothing when it worked.
std::optional<std::string> saveOrTellWhy(engine::Engine& engine, const std::function<void()>& save);
/// The same, telling the running engine (engine::Engine::current()) if there is one.
std::optional<std::string> saveOrTellWhy(const std::function<void()>& save);

/// Removes the temporary files that saves of `file` killed mid-write left beside it. Call it
/// only while holding the file's FileLock.
void removeStrayTemporaries(const std::string& file);

}  // namespace game
