/*
 * Hands each object to SDL's matching free call; std::unique_ptr does not call its deleter for
 * null.
 */
#include "engine/render/sdl_ptr.h"

#include <SDL.h>

namespace engine {

void SdlDeleter::operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
void SdlDeleter::operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
void SdlDeleter::operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }

}  // namespace engine
