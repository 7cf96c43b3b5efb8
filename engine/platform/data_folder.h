#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// Where a one-line note about the data folder goes (a file kept back, a move that failed).
using DataFolderNote = std::function<void(std::string_view line)>;

/// The folder for saved data: the one given (created if missing), else the per-user folder
/// (`$XDG_DATA_HOME/CandyBeam`, by default `~/.local/share/CandyBeam`; elsewhere than a Linux
/// desktop, SDL's preference path), into which the progress files of the older place
/// (`CandyBeam/CandyBeam` under the same root) are moved first. Without a trailing separator.
/// Throws std::runtime_error naming the folder when it cannot be had.
[[nodiscard]] std::string dataFolder(const std::optional<std::string>& given,
                                     const DataFolderNote& note = {});

/// Moves the progress files (levels.xml, scores.json, settings.json and their .damaged copies)
/// from `from` into `to`. A file is never lost: one that `to` already has stays in `from`, and
/// so does one that cannot be moved (then it is copied, when it can be); each such file gets
/// one note. `from` goes when it is left empty. Nothing happens when `from` is not a folder.
/// Copies of the game starting at once take turns under a lock on `to`, and no step replaces or
/// removes a file it did not make, so a file another copy moved or saved meanwhile stays.
void moveProgressFiles(const std::filesystem::path& from, const std::filesystem::path& to,
                       const DataFolderNote& note);

/// The folder for caches: `$XDG_CACHE_HOME/CandyBeam`, else `$HOME/.cache/CandyBeam`; empty
/// when neither is set to an absolute path (then nothing is cached). Not created here.
[[nodiscard]] std::filesystem::path cacheFolder();

}  // namespace engine
