#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <utility>

#include "engine/render/sdl_ptr.h"

namespace engine {

/// Rasterised pictures kept on disk between runs, so a picture is rasterised once per size
/// ever rather than once per run. Keyed by a hash of the SVG's bytes and the size asked for,
/// stored as raw pixels in the rasteriser's own format behind a small header (a checked key
/// and a checksum). A file that is missing, short, foreign or damaged is a miss, and the
/// next store writes it anew; files are written whole to a temporary name and renamed, so a
/// run stopped halfway leaves no half file under the real name. Errors never reach the
/// caller: the cache only ever saves time.
class RasterDiskCache {
 public:
  /// No folder: nothing is kept.
  explicit RasterDiskCache(std::filesystem::path folder = {}) : folder_(std::move(folder)) {}

  [[nodiscard]] bool enabled() const { return !folder_.empty(); }
  /// The raster stored for `svg` asked for at `width` x `height`, or null.
  [[nodiscard]] SdlSurfacePtr load(std::string_view svg, int width, int height) const;
  /// Keeps `raster` (32-bit pixels) as the raster of `svg` asked for at `width` x `height`.
  void store(std::string_view svg, int width, int height, const SDL_Surface& raster) const;

  /// Where the raster for `svg` at `width` x `height` is kept.
  [[nodiscard]] std::filesystem::path fileFor(std::string_view svg, int width, int height) const;

 private:
  std::filesystem::path folder_;
};

}  // namespace engine
