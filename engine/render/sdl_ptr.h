#pragma once

#include <memory>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

/// Frees SDL objects; lets headers hold them in std::unique_ptr without including SDL.
struct SdlDeleter {
  void operator()(SDL_Renderer* r) const;
  void operator()(SDL_Surface* s) const;
  void operator()(SDL_Texture* t) const;
};

using SdlRendererPtr = std::unique_ptr<SDL_Renderer, SdlDeleter>;
using SdlSurfacePtr = std::unique_ptr<SDL_Surface, SdlDeleter>;
using SdlTexturePtr = std::unique_ptr<SDL_Texture, SdlDeleter>;

}  // namespace engine
