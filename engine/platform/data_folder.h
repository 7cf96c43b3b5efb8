#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

/// The folder for saved data: the one given (created if missing), else the platform's per-user
/// folder for the game (SDL's preference path). Without a trailing separator. Throws
/// std::runtime_error naming the folder when it cannot be had.
[[nodiscard]] std::string dataFolder(const std::optional<std::string>& given);

/// The folder for caches: `$XDG_CACHE_HOME/CandyBeam`, else `$HOME/.cache/CandyBeam`; empty
/// when neither is set to an absolute path (then nothing is cached). Not created here.
[[nodiscard]] std::filesystem::path cacheFolder();

}  // namespace engine
