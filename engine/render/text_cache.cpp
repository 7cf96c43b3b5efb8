/*
 * Turns text into white textures and keeps them between draws in one map. get() answers from that
 * map or renders and stores, stamping the entry with the frame number either way. endFrame()
 * advances the number and periodically drops stale entries, so it has to run once per frame for
 * kKeepFrames to count frames.
 */
#include "engine/render/text_cache.h"

#include <SDL.h>
#include <SDL_ttf.h>

namespace engine {

// fontsClosing_ is declared last, so it is built after entries_, which its callback edits, and
// destroyed before it.
TextCache::TextCache(SDL_Renderer* renderer, FontLibrary& fonts)
    : renderer_(renderer), fontsClosing_(fonts, [this](TTF_Font* font) { forget(font); }) {}

TextCache::~TextCache() = default;

void TextCache::forget(TTF_Font* font) {
  std::erase_if(entries_, [&](const auto& kv) { return std::get<TTF_Font*>(kv.first) == font; });
}

TextCache::Raster TextCache::get(TTF_Font* font, const std::string& text, int wrapWidth, Align align) {
  if (!font || text.empty()) return {};
  // Looked up by a view of the words, so a text drawn again copies nothing.
  const KeyView probe{font, wrapWidth, align, text};
  if (auto it = entries_.find(probe); it != entries_.end()) {
    it->second.lastUsed = frame_;
    return {it->second.texture.get(), it->second.width, it->second.height};
  }
  const SDL_Color white{255, 255, 255, 255};
  SdlSurfacePtr surface;
  if (wrapWidth > 0 || text.find('\n') != std::string::npos) {
    // The alignment is state held by the font, so it is set again before each wrapped rendering.
    TTF_SetFontWrappedAlign(font, align == Align::Center  ? TTF_WRAPPED_ALIGN_CENTER
                                  : align == Align::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                          : TTF_WRAPPED_ALIGN_LEFT);
    // Width 0 breaks at newlines only; a negative width would turn into a huge Uint32.
    surface.reset(TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white,
                                                 static_cast<Uint32>(std::max(wrapWidth, 0))));
  } else {
    surface.reset(TTF_RenderUTF8_Blended(font, text.c_str(), white));
  }
  Entry e;
  e.lastUsed = frame_;
  if (surface) {
    e.texture.reset(SDL_CreateTextureFromSurface(renderer_, surface.get()));
    e.width = surface->w;
    e.height = surface->h;
  }
  if (e.texture) {
    SDL_SetTextureBlendMode(e.texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(e.texture.get(), SDL_ScaleModeLinear);
  }
  // Text that draws nothing (only spaces) is remembered too, so it is not tried every frame.
  Entry& stored =
      entries_.insert_or_assign(Key{font, wrapWidth, align, text}, std::move(e)).first->second;
  return {stored.texture.get(), stored.width, stored.height};
}

void TextCache::endFrame() {
  ++frame_;
  if (frame_ % 30 != 0) return;
  // Last used in frame 5, an entry survives the sweep at 120 (5 < 0 fails) and goes at 150 (5 <
  // 30).
  std::erase_if(entries_, [&](const auto& kv) { return kv.second.lastUsed < frame_ - kKeepFrames; });
}

}  // namespace engine
