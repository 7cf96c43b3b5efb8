#pragma once

#include <filesystem>

namespace engine {

/// The assets folder. A build that packs the assets into its own file system names that
/// folder (CANDYBEAM_PACKED_ASSET_DIR) and gets it as it is; otherwise the folder next to the
/// executable's build folder, else share/candybeam/assets beside the installed executable's
/// bin/, else the source tree's.
[[nodiscard]] std::filesystem::path findAssetDir();

}  // namespace engine
