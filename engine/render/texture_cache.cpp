/*
 * Rasterises SVG pictures into textures and decides for each draw whether to use the exact size or
 * a rounded-up one. get() works out the pixel size, records it in the picture's track, and returns
 * a cached raster or has rasterise() make one, which tries the disk cache before the SVG
 * rasteriser. endFrame() shifts each track's sizes from current to previous, and that comparison
 * between frames is how a changing size is noticed, so it must run once after each frame's draws.
 */
#include "engine/render/texture_cache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <regex>

#include "engine/core/log.h"
#include "engine/assets/texture.h"

namespace engine {
namespace {

// Keeps both sides within 1 to kMaxSide, so a sliver of 0.3 pixels still gets a raster one pixel
// wide.
int side(float v) { return std::clamp(static_cast<int>(std::lround(v)), 1, TextureCache::kMaxSide); }

/// SDL_image's rasteriser reads plain numbers in a gradient's default bounding-box units as
/// user-space units, and the gradient comes out as one flat colour; percentages, or
/// gradientUnits="userSpaceOnUse", work.
bool hasFlatGradient(const std::string& svg) {
  // The value may hold no percent sign, so x1="0.5" matches and x1="50%" does not.
  static const std::regex coordinate(R"re(\s(x1|y1|x2|y2|cx|cy|r|fx|fy)\s*=\s*["']\s*([^"'%]*?)\s*["'])re");
  for (const char* tag : {"<linearGradient", "<radialGradient"}) {
    for (std::size_t at = svg.find(tag); at != std::string::npos; at = svg.find(tag, at + 1)) {
      const std::string element = svg.substr(at, svg.find('>', at) - at);
      if (element.find("userSpaceOnUse") != std::string::npos) continue;
      if (std::regex_search(element, coordinate)) return true;
    }
  }
  return false;
}

}  // namespace

TextureCache::TextureCache(SDL_Renderer* renderer, Log& diagnostics,
                           std::filesystem::path diskFolder)
    : renderer_(renderer), diagnostics_(diagnostics), disk_(std::move(diskFolder)) {
  // A software texture is a surface, and locking it hands out that surface's pixels. Other
  // renderers lock through a copy kept beside the texture, which costs more than it saves.
  SDL_RendererInfo info{};
  if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 &&
      (info.flags & SDL_RENDERER_SOFTWARE))
    lockableFormats_.assign(info.texture_formats, info.texture_formats + info.num_texture_formats);
}
TextureCache::~TextureCache() = default;

int TextureCache::bucket(int s) {
  if (s <= 16) return 16;
  // The octave is the largest power of two not above s, cut into four steps: 100 gives octave 64,
  // step 16, and rounds up to 112. Sizes up to 16 returned earlier, so the step is at least 4.
  int octave = 1;
  while (octave * 2 <= s) octave *= 2;
  const int step = octave / 4;
  return std::min((s + step - 1) / step * step, kMaxSide);
}

TextureCache::Raster TextureCache::use(Entry& e) {
  e.lastUsed = frame_;
  return {e.texture.get(), e.width, e.height};
}

TextureCache::Raster TextureCache::get(const std::shared_ptr<const Texture>& picture, float width,
                                       float height) {
  // Written as !(x > 0) so that NaN is turned away along with zero and negative sizes.
  if (!picture || !(width > 0) || !(height > 0)) return {};
  const float tw = picture->width(), th = picture->height();
  // Cover the size asked for while keeping the picture's own aspect.
  float scale = std::max(width / tw, height / th);
  // The longer side is capped by lowering the common scale, which keeps the aspect; a picture of
  // 100x50 asked for at 200x200 gets scale 4 and becomes 400x200.
  scale = std::min(scale, static_cast<float>(kMaxSide) / std::max(tw, th));
  const int w = side(tw * scale), h = side(th * scale);

  auto [trackIt, born] = tracks_.try_emplace(picture.get());
  Track& track = trackIt->second;
  if (born) track.born = track.lastChange = frame_;
  const std::pair size{w, h};
  // A size counts as new only if neither this frame nor the one before had it, so one picture
  // drawn at two steady sizes still settles.
  if (std::find(track.current.begin(), track.current.end(), size) == track.current.end()) {
    if (std::find(track.previous.begin(), track.previous.end(), size) == track.previous.end())
      track.lastChange = frame_;
    track.current.push_back(size);
  }
  if (auto it = entries_.find({picture.get(), w, h}); it != entries_.end()) return use(it->second);
  // A size new in frame 11 and steady from then on gets its exact raster in frame 19, unless one
  // is cached already.
  if (frame_ == track.born || frame_ - track.lastChange >= kSettleFrames)
    return use(rasterise(picture, w, h));

  const float bucketScale = static_cast<float>(bucket(std::max(w, h))) / std::max(tw, th);
  // Rounding may leave a bucket side below the size asked for, hence the max. A 100x50 picture
  // wanted at 130x65 uses 160x80, shared by nearby sizes as it grows.
  const int bw = std::max(side(tw * bucketScale), w), bh = std::max(side(th * bucketScale), h);
  if (auto it = entries_.find({picture.get(), bw, bh}); it != entries_.end()) return use(it->second);
  return use(rasterise(picture, bw, bh));
}

TextureCache::Entry& TextureCache::rasterise(const std::shared_ptr<const Texture>& picture,
                                             int width, int height) {
  ++rasterisations_;
  // Names are remembered for good, so each complaint is made at most once per name, however many
  // sizes are rasterised.
  const bool firstLook = checked_.insert(picture->name()).second;
  if (firstLook && hasFlatGradient(picture->svg()))
    diagnostics_.write("picture '" + picture->name() +
                       "': a gradient with plain-number coordinates in bounding-box units draws as a "
                       "flat colour; use percentages or gradientUnits=\"userSpaceOnUse\"");
  Entry e;
  e.picture = picture;
  const std::string& svg = picture->svg();
  int rasterW = 0, rasterH = 0;
  e.texture = loadTexture(svg, width, height, rasterW, rasterH);
  if (!e.texture) {
    SdlSurfacePtr surface = disk_.load(svg, width, height);
    if (!surface) {
      SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
      surface.reset(rw ? IMG_LoadSizedSVG_RW(rw, width, height) : nullptr);
      // The stream only points into the picture's SVG text, and the SVG loader leaves closing it
      // to the caller.
      if (rw) SDL_RWclose(rw);
      if (surface) disk_.store(svg, width, height, *surface);
    }
    if (surface) {
      e.texture.reset(SDL_CreateTextureFromSurface(renderer_, surface.get()));
      rasterW = surface->w;
      rasterH = surface->h;
    }
  }
  if (e.texture) {
    SDL_SetTextureBlendMode(e.texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(e.texture.get(), SDL_ScaleModeLinear);
    // The rasteriser rounds its size up now and then: the extra row or column is empty.
    e.width = std::min(rasterW, width);
    e.height = std::min(rasterH, height);
  } else if (firstLook) {
    diagnostics_.write("picture '" + picture->name() + "' does not rasterise: " + SDL_GetError());
  }
  // A failure is stored too, with a null texture, so the same size is not tried again every frame.
  // lastUsed is still 0 here; callers pass the entry through use() to stamp it before a sweep can
  // see it.
  return entries_.insert_or_assign({picture.get(), width, height}, std::move(e)).first->second;
}

SdlTexturePtr TextureCache::loadTexture(const std::string& svg, int width, int height, int& rasterW,
                                        int& rasterH) {
  if (lockableFormats_.empty() || !disk_.enabled()) return nullptr;
  SdlTexturePtr texture;
  bool locked = false;
  // The callback gets the stored raster's format and size and answers with the memory to fill; an
  // empty Target offers none.
  const bool loaded = disk_.loadInto(svg, width, height, [&](std::uint32_t format, int w, int h) {
    // Only a format the renderer keeps as it is: the same pixels a surface would have given.
    if (std::find(lockableFormats_.begin(), lockableFormats_.end(), format) ==
        lockableFormats_.end())
      return RasterDiskCache::Target{};
    texture.reset(SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, w, h));
    void* pixels = nullptr;
    int pitch = 0;
    if (!texture || SDL_LockTexture(texture.get(), nullptr, &pixels, &pitch) != 0)
      return RasterDiskCache::Target{};
    locked = true;
    rasterW = w;
    rasterH = h;
    return RasterDiskCache::Target{pixels, pitch};
  });
  if (locked) SDL_UnlockTexture(texture.get());
  // A load that fails after locking may leave the pixels half written, so the texture is dropped.
  // The raster sizes may be set by then, but rasterise() reads them only once it has a texture.
  if (!loaded) texture.reset();
  return texture;
}

void TextureCache::endFrame() {
  ++frame_;
  for (auto it = tracks_.begin(); it != tracks_.end();) {
    Track& t = it->second;
    // A picture not drawn for a while is forgotten.
    if (t.current.empty() && t.previous.empty() && frame_ - t.lastChange > kSettleFrames) {
      // If the picture is drawn again later, it starts a new track and gets an exact raster in
      // that first frame.
      it = tracks_.erase(it);
      continue;
    }
    // Swapping and then clearing lets both lists keep their storage from frame to frame.
    std::swap(t.previous, t.current);
    t.current.clear();
    ++it;
  }
  if (frame_ % 60 != 0) return;
  // Erasing an entry also releases its hold on the picture. One last used in frame 50 outlives the
  // sweep at 300 and goes at 360.
  std::erase_if(entries_, [&](const auto& kv) { return kv.second.lastUsed < frame_ - kKeepFrames; });
}

}  // namespace engine
