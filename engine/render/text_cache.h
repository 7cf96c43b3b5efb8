#pragma once

#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include "engine/render/font_library.h"
#include "engine/render/sdl_ptr.h"

typedef struct _TTF_Font TTF_Font;  // NOLINT(modernize-use-using): SDL_ttf's own declaration

namespace engine {

/// Text rendered with SDL_ttf into white textures, cached by font, text, wrap width and line
/// alignment. Colour comes from the texture's colour modulation when drawn, which gives the
/// same pixels as rendering in that colour and keeps one texture per text. A font's texts go
/// when the font library closes the font, so no entry outlives its font (and a font opened
/// later at the same address never meets them).
class TextCache final {
 public:
  enum class Align { Left, Center, Right };  ///< lines of wrapped text within their block
  struct Raster {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
  };

  static constexpr long kKeepFrames = 120;  ///< unused texts go after this many frames

  /// `fonts` hands out the fonts drawn with and must outlive the cache.
  TextCache(SDL_Renderer* renderer, FontLibrary& fonts);
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;
  ~TextCache();

  /// The text on one line, or broken to `wrapWidth` pixels when that is above 0 (and at line
  /// breaks either way). Null texture for text that draws nothing.
  [[nodiscard]] Raster get(TTF_Font* font, const std::string& text, int wrapWidth,
                           Align align = Align::Left);
  void endFrame();
  [[nodiscard]] std::size_t size() const { return entries_.size(); }

 private:
  using Key = std::tuple<TTF_Font*, int, Align, std::string>;
  using KeyView = std::tuple<TTF_Font*, int, Align, std::string_view>;
  /// Orders keys, and finds them by a view of the words.
  struct KeyOrder {
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      return view(a) < view(b);
    }
    template <class K>
    static KeyView view(const K& k) {
      return {std::get<0>(k), std::get<1>(k), std::get<2>(k), std::get<3>(k)};
    }
  };
  struct Entry {
    SdlTexturePtr texture;
    int width = 0;
    int height = 0;
    long lastUsed = 0;
  };

  void forget(TTF_Font* font);

  SDL_Renderer* renderer_;
  std::map<Key, Entry, KeyOrder> entries_;
  long frame_ = 0;
  FontLibrary::CloseListener fontsClosing_;
};

}  // namespace engine
