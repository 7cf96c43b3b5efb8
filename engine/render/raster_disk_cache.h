#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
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
  /// The folder is trimmed to three quarters of this, least recently used first, when a store
  /// takes it past this.
  static constexpr std::uintmax_t kMaxBytes = 128u << 20;

  /// No folder: nothing is kept.
  explicit RasterDiskCache(std::filesystem::path folder = {}, std::uintmax_t maxBytes = kMaxBytes)
      : folder_(std::move(folder)), maxBytes_(maxBytes) {}

  [[nodiscard]] bool enabled() const { return !folder_.empty(); }
  /// Where a stored raster is read to: rows of 32-bit pixels, `pitch` bytes apart.
  struct Target {
    void* pixels = nullptr;  // none: the raster is not read
    int pitch = 0;
  };
  /// Gives pixels for a raster of an SDL pixel format and size.
  using Allocate = std::function<Target(std::uint32_t format, int width, int height)>;

  /// The raster stored for `svg` asked for at `width` x `height`, or null.
  [[nodiscard]] SdlSurfacePtr load(std::string_view svg, int width, int height) const;
  /// Reads the raster stored for `svg` asked for at `width` x `height` into the pixels
  /// `allocate` gives for it (a texture's own, say), which is asked for only once the file is
  /// whole, its checksum holds and its size is no more than a row and a column past the size
  /// asked. False on a miss, with nothing allocated for a file that is not right.
  [[nodiscard]] bool loadInto(std::string_view svg, int width, int height,
                              const Allocate& allocate) const;
  /// Keeps `raster` (32-bit pixels) as the raster of `svg` asked for at `width` x `height`;
  /// then trims the folder if it has grown past its budget.
  void store(std::string_view svg, int width, int height, const SDL_Surface& raster) const;

  /// Where the raster for `svg` at `width` x `height` is kept.
  [[nodiscard]] std::filesystem::path fileFor(std::string_view svg, int width, int height) const;

 private:
  void trim() const;

  std::filesystem::path folder_;
  std::uintmax_t maxBytes_;
};

}  // namespace engine
