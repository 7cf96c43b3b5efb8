#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "engine/render/sdl_ptr.h"

struct SDL_FPoint;
struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

/// Pictures turned once and kept, for SDL's software renderer, which turns a picture pixel by
/// pixel at every copy that is not upright. A picture drawn at the same size and angle in two
/// drawn frames running is turned into a texture of its own the second time and copied
/// straight from then on. One whose angle changes every frame (a swinging cannon) is left to
/// the renderer: turning it into a texture would cost as much and keep nothing.
class RotationCache final {
 public:
  /// Turned pictures unused for this many drawn frames go. Shorter than the texture cache keeps
  /// an unused raster, so a source texture this cache knows is never freed and its address
  /// reused under a live entry.
  static constexpr long kKeepFrames = 60;
  /// At most this many bytes of turned pictures; the longest unused go first past it.
  static constexpr std::size_t kMaxBytes = 8u << 20;

  explicit RotationCache(SDL_Renderer* renderer) : renderer_(renderer) {}
  RotationCache(const RotationCache&) = delete;
  RotationCache& operator=(const RotationCache&) = delete;
  ~RotationCache();

  /// Copies `texture` (its top-left srcW x srcH pixels, colour and alpha as set on it) w x h
  /// pixels large, centred on `centre`, turned clockwise on screen by `degrees` and flipped by
  /// `flip` (SDL_RendererFlip bits), from a turned picture kept here. False, having drawn
  /// nothing, when there is none yet: the caller copies it the ordinary way.
  bool draw(SDL_Texture* texture, int srcW, int srcH, SDL_FPoint centre, float w, float h,
            double degrees, int flip);
  /// Ends a drawn frame: turned pictures unused for a while go.
  void endFrame();

  [[nodiscard]] std::size_t size() const { return entries_.size(); }
  [[nodiscard]] std::size_t bytes() const { return bytes_; }

 private:
  struct Key {
    SDL_Texture* texture;
    int srcW, srcH;
    int w, h;       // the size drawn, in whole pixels as SDL takes it...
    int w4, h4;     // ...and in quarter pixels, for where it turns about
    int angle;      // in twentieths of a degree
    int flip;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const;
  };
  struct Entry {
    SdlTexturePtr turned;  // null until the key is seen in two frames running
    int width = 0, height = 0;
    int offsetX = 0, offsetY = 0;  // where the picture's own box lies in the turned one
    long lastUsed = 0;
    bool failed = false;  // could not be made: drawn the ordinary way from then on
  };

  bool make(const Key& key, Entry& e, double degrees, float w, float h);
  void dropOldest();

  SDL_Renderer* renderer_;
  std::unordered_map<Key, Entry, KeyHash> entries_;
  std::size_t bytes_ = 0;
  long frame_ = 0;
};

}  // namespace engine
