#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/render/raster_disk_cache.h"
#include "engine/render/sdl_ptr.h"

namespace engine {

class Log;
class Texture;

/// SVG pictures rasterised for one SDL renderer, cached by picture and pixel size.
///
/// A picture drawn at a steady size is rasterised at exactly that size (sharp, and a plain copy
/// to draw). A picture whose size keeps changing (a tween) would otherwise be rasterised every
/// frame, so while the sizes a picture is drawn at keep changing, new sizes round up to a few
/// buckets per octave and are stretched down when drawn; once they have settled for a few
/// frames (and in the first frame a picture is drawn) they get exact rasters again.
class TextureCache final {
 public:
  /// A raster: the picture fills the top-left width x height pixels of the texture.
  struct Raster {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
  };

  static constexpr int kMaxSide = 4096;
  static constexpr long kSettleFrames = 8;  ///< frames without a new size before exact again
  static constexpr long kKeepFrames = 300;  ///< unused rasters go after this many frames

  /// `diagnostics` hears of pictures that do not rasterise or will not look as drawn. Rasters
  /// are also kept in `diskFolder` across runs, when one is given.
  TextureCache(SDL_Renderer* renderer, Log& diagnostics, std::filesystem::path diskFolder = {});
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;
  ~TextureCache();

  /// The picture rasterised for drawing at `width` x `height` pixels. Its aspect is kept: the
  /// raster covers the size asked for. Null texture for a picture that does not rasterise (the
  /// first failure is logged).
  [[nodiscard]] Raster get(const std::shared_ptr<const Texture>& picture, float width, float height);
  /// Ends the frame: rasters left unused for a while are freed.
  void endFrame();

  /// How many rasterisations so far (tests check the caching).
  [[nodiscard]] long rasterisations() const { return rasterisations_; }
  [[nodiscard]] std::size_t size() const { return entries_.size(); }

  /// The bucket a raster's longer side rounds up to: four steps per octave.
  [[nodiscard]] static int bucket(int side);

 private:
  using Key = std::tuple<const Texture*, int, int>;
  struct Entry {
    std::shared_ptr<const Texture> picture;  // keeps the key's address from being reused
    SdlTexturePtr texture;
    int width = 0;
    int height = 0;
    long lastUsed = 0;
  };

  struct Track {
    std::vector<std::pair<int, int>> previous, current;  // sizes asked for, by frame
    long born = 0;
    long lastChange = 0;  // last frame with a size the frame before did not have
  };

  Raster use(Entry& e);
  Entry& rasterise(const std::shared_ptr<const Texture>& picture, int width, int height);
  /// The raster kept on disk, read straight into a new texture's pixels; null on a miss.
  SdlTexturePtr loadTexture(const std::string& svg, int width, int height, int& rasterW,
                            int& rasterH);

  SDL_Renderer* renderer_;
  Log& diagnostics_;
  RasterDiskCache disk_;
  // SDL formats whose textures the renderer keeps as plain pixels that locking hands out
  // (the software renderer's); none: rasters from the disk go through a surface.
  std::vector<std::uint32_t> lockableFormats_;
  std::map<Key, Entry> entries_;
  std::set<std::string, std::less<>> checked_;  // pictures looked over once already
  std::map<const Texture*, Track> tracks_;
  long frame_ = 0;
  long rasterisations_ = 0;
};

}  // namespace engine
