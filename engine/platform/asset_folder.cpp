/*
 * Returns the packed folder unprobed when one is compiled in, otherwise searches around the
 * running executable and ends at a compiled-in path, which is not tested for existence.
 */
#include "engine/platform/asset_folder.h"

#ifndef CANDYBEAM_PACKED_ASSET_DIR
#include <unistd.h>

#include <array>
#include <string>
#endif

namespace engine {

#ifdef CANDYBEAM_PACKED_ASSET_DIR

std::filesystem::path findAssetDir() { return CANDYBEAM_PACKED_ASSET_DIR; }

#else

std::filesystem::path findAssetDir() {
  std::array<char, 4096> buf{};
  // readlink writes no terminator, so n sets the string's length; -1 on failure skips the search.
  const ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size() - 1);
  if (n > 0) {
    const std::filesystem::path exe(std::string(buf.data(), static_cast<std::size_t>(n)));
    // For /g/build/app this is /g/build, so /g/build/assets is tried before /g/assets.
    const auto bin = exe.parent_path();
    // The build folder, the source tree above it, then where `cmake --install` puts them.
    for (const auto& candidate : {bin / "assets", bin.parent_path() / "assets",
                                  bin.parent_path() / CANDYBEAM_INSTALLED_ASSET_DIR})
      if (std::filesystem::is_directory(candidate / "scenes")) return candidate;
  }
  return CANDYBEAM_ASSET_DIR;
}

#endif

}  // namespace engine
