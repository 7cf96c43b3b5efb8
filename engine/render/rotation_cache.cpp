/*
 * Turns a picture into a texture of its own the second time the same key is asked for, then serves
 * later draws as an unrotated copy. draw() finds or adds the entry, has make() fill it when due
 * and copies it with the source's present tint; on false the caller must draw the picture itself.
 * endFrame() must run once per drawn frame, since its counter decides which entries are stale, and
 * it brings the byte total back under the limit through dropOldest().
 */
#include "engine/render/rotation_cache.h"

#include <SDL.h>

#include <cmath>
#include <functional>

namespace engine {
namespace {

// Angles that round to the same twentieth share a key: 45.02 degrees gives 900.4, so 900, the same
// as 45.
constexpr int kStepsPerDegree = 20;

/// Restores what drawing into a texture of its own changes on the renderer and the source.
class TargetScope {
 public:
  // Reads the state as it stands, so it has to be built before the target, draw colour or source
  // modulation is changed.
  TargetScope(SDL_Renderer* r, SDL_Texture* source) : r_(r), source_(source), target_(SDL_GetRenderTarget(r)) {
    SDL_GetRenderDrawColor(r, &dr_, &dg_, &db_, &da_);
    SDL_GetRenderDrawBlendMode(r, &drawBlend_);
    SDL_GetTextureColorMod(source, &mr_, &mg_, &mb_);
    SDL_GetTextureAlphaMod(source, &ma_);
    SDL_GetTextureBlendMode(source, &sourceBlend_);
  }
  // Runs on the failing ways out of make() as well, so the caller's target and the source's tint
  // come back either way.
  ~TargetScope() {
    SDL_SetRenderTarget(r_, target_);
    SDL_SetRenderDrawColor(r_, dr_, dg_, db_, da_);
    SDL_SetRenderDrawBlendMode(r_, drawBlend_);
    SDL_SetTextureColorMod(source_, mr_, mg_, mb_);
    SDL_SetTextureAlphaMod(source_, ma_);
    SDL_SetTextureBlendMode(source_, sourceBlend_);
  }
  TargetScope(const TargetScope&) = delete;
  TargetScope& operator=(const TargetScope&) = delete;

 private:
  SDL_Renderer* r_;
  SDL_Texture* source_;
  SDL_Texture* target_;
  Uint8 dr_ = 0, dg_ = 0, db_ = 0, da_ = 0, mr_ = 255, mg_ = 255, mb_ = 255, ma_ = 255;
  SDL_BlendMode drawBlend_ = SDL_BLENDMODE_BLEND, sourceBlend_ = SDL_BLENDMODE_BLEND;
};

}  // namespace

std::size_t RotationCache::KeyHash::operator()(const Key& k) const {
  std::size_t h = std::hash<const void*>()(k.texture);
  // These are the fields operator== compares, along with the texture. Multiplying before each xor
  // makes the order count, so swapped sides usually hash apart.
  for (const int v : {k.srcW, k.srcH, k.w, k.h, k.w4, k.h4, k.angle, k.flip})
    h = h * 1099511628211ull ^ static_cast<std::size_t>(static_cast<unsigned>(v));
  return h;
}

// The turned textures are destroyed here, so the renderer must still exist: SDL destroys a
// renderer's textures along with it.
RotationCache::~RotationCache() = default;

bool RotationCache::draw(SDL_Texture* texture, int srcW, int srcH, SDL_FPoint centre, float w,
                         float h, double degrees, int flip) {
  // Written as !(w > 0) so that NaN is refused too; the upper limit and the finite angle keep the
  // integer conversions below in range.
  if (!texture || !(w > 0) || !(h > 0) || !std::isfinite(degrees) || w > 4096 || h > 4096)
    return false;
  int angle = static_cast<int>(std::lround(std::fmod(degrees, 360.0) * kStepsPerDegree));
  // fmod keeps the sign: -90 degrees gives -1800, and adding 7200 makes it 5400, the key of 270
  // degrees.
  if (angle < 0) angle += 360 * kStepsPerDegree;
  const Key key{texture, srcW, srcH, static_cast<int>(w), static_cast<int>(h),
                static_cast<int>(std::lround(w * 4)), static_cast<int>(std::lround(h * 4)), angle, flip};
  const auto [it, fresh] = entries_.try_emplace(key);
  Entry& e = it->second;
  const bool seenBefore = !fresh;
  e.lastUsed = frame_;
  if (!e.turned) {
    // The first sight leaves an empty entry as a mark for the next call. A failed key stays
    // refused as long as it keeps being drawn, since lastUsed is renewed above.
    if (!seenBefore || e.failed) return false;
    if (!make(key, e, degrees, w, h)) {
      e.failed = true;
      return false;
    }
  }
  // The tint is not part of the key: it is carried over at each draw, so one turned picture serves
  // them all.
  Uint8 r = 255, g = 255, b = 255, a = 255;
  SDL_GetTextureColorMod(texture, &r, &g, &b);
  SDL_GetTextureAlphaMod(texture, &a);
  SDL_SetTextureColorMod(e.turned.get(), r, g, b);
  SDL_SetTextureAlphaMod(e.turned.get(), a);
  // Where SDL puts the picture's own box when it turns it at the copy: it cuts the corner
  // to whole pixels first. The box lies at (offsetX, offsetY) in the turned picture.
  const int left = static_cast<int>(centre.x - w / 2), top = static_cast<int>(centre.y - h / 2);
  // With centre.x 100 and w 41 the box starts at 79.5, cut to 79; an offsetX of 5 puts the turned
  // picture's left edge at 74.
  const SDL_FRect dst{static_cast<float>(left - e.offsetX), static_cast<float>(top - e.offsetY),
                      static_cast<float>(e.width), static_cast<float>(e.height)};
  return SDL_RenderCopyF(renderer_, e.turned.get(), nullptr, &dst) == 0;
}

bool RotationCache::make(const Key& key, Entry& e, double degrees, float w, float h) {
  const double rad = degrees * M_PI / 180.0;
  const double c = std::abs(std::cos(rad)), s = std::abs(std::sin(rad));
  // The turned picture's bounding box, and a pixel to spare on every side.
  const int tw = static_cast<int>(std::ceil(w * c + h * s)) + 2;
  // A 100 x 40 picture at 30 degrees needs 106.6 x 84.6, so it gets 109 x 87.
  const int th = static_cast<int>(std::ceil(w * s + h * c)) + 2;
  SdlTexturePtr turned(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_TARGET, tw, th));
  if (!turned) return false;
  SDL_SetTextureBlendMode(turned.get(), SDL_BLENDMODE_BLEND);
  {
    // Declared after `turned`, so on a failure the old target is back before the new texture is
    // destroyed.
    const TargetScope scope(renderer_, key.texture);
    if (SDL_SetRenderTarget(renderer_, turned.get()) != 0) return false;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    // A new target texture holds undefined pixels; clearing it leaves the corners around the
    // picture transparent.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    // The picture's own pixels, alpha and all: tint and blending apply when the turned one is
    // drawn.
    SDL_SetTextureColorMod(key.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(key.texture, 255);
    SDL_SetTextureBlendMode(key.texture, SDL_BLENDMODE_NONE);
    const SDL_Rect src{0, 0, key.srcW, key.srcH};
    // For the 109 x 87 example these are 4 and 23. Near 90 degrees a wide picture's offsetX is
    // negative, as its upright box is wider than the turned one.
    const int offsetX = (tw - static_cast<int>(w)) / 2, offsetY = (th - static_cast<int>(h)) / 2;
    e.offsetX = offsetX;
    e.offsetY = offsetY;
    const SDL_FRect dst{static_cast<float>(offsetX), static_cast<float>(offsetY), w, h};
    // The null centre turns the picture about the middle of its box.
    if (SDL_RenderCopyExF(renderer_, key.texture, &src, &dst, degrees, nullptr,
                          static_cast<SDL_RendererFlip>(key.flip)) != 0)
      return false;
  }
  e.turned = std::move(turned);
  e.width = tw;
  e.height = th;
  // Four bytes per ARGB8888 pixel. endFrame() and dropOldest() subtract the same product, so the
  // three must change together.
  bytes_ += static_cast<std::size_t>(tw) * static_cast<std::size_t>(th) * 4;
  return true;
}

void RotationCache::endFrame() {
  ++frame_;
  for (auto it = entries_.begin(); it != entries_.end();) {
    const Entry& e = it->second;
    // A key seen once is kept a frame, to be made if it comes again; a turned picture longer.
    const long keep = e.turned ? kKeepFrames : 1;
    // A mark left in frame 10 survives the step to 11 and goes at the step to 12, so it can still
    // be met in frame 11.
    if (frame_ - e.lastUsed > keep) {
      if (e.turned) bytes_ -= static_cast<std::size_t>(e.width) * static_cast<std::size_t>(e.height) * 4;
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
  while (bytes_ > kMaxBytes) dropOldest();
}

void RotationCache::dropOldest() {
  auto oldest = entries_.end();
  for (auto it = entries_.begin(); it != entries_.end(); ++it)
    if (it->second.turned && (oldest == entries_.end() || it->second.lastUsed < oldest->second.lastUsed))
      oldest = it;
  // With no turned picture left the total is zeroed, which also ends the loop in endFrame().
  if (oldest == entries_.end()) {
    bytes_ = 0;
    return;
  }
  bytes_ -= static_cast<std::size_t>(oldest->second.width) * static_cast<std::size_t>(oldest->second.height) * 4;
  entries_.erase(oldest);
}

}  // namespace engine
