/*
 * Copies SDL's locale list, an array that ends at an entry with a null language, into strings,
 * then frees the list.
 */
#include "engine/platform/preferred_locales.h"

#include <SDL.h>

namespace engine {

std::vector<std::string> preferredLocales() {
  std::vector<std::string> out;
  SDL_Locale* locales = SDL_GetPreferredLocales();
  if (!locales) return out;
  for (const SDL_Locale* l = locales; l->language; ++l)
    out.push_back(std::string(l->language) + (l->country ? std::string("_") + l->country : ""));
  SDL_free(locales);
  return out;
}

}  // namespace engine
