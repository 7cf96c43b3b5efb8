#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/font_lookup.h"

typedef struct _TTF_Font TTF_Font;  // NOLINT(modernize-use-using): SDL_ttf's own declaration

namespace engine {

class Log;

/// Fonts found by the font lookup (font_lookup.h) and opened with SDL_ttf, one per file and pixel size. Shared
/// by the renderer and the GUI's text measure.
///
/// Sizes follow the window, so a window dragged taller asks for a new size nearly every frame:
/// at most kMaxOpenFonts stay open, and beyond that the least recently used one closes. Sizes are
/// kept exact rather than rounded, so steady text is drawn sharp at the size asked for.
class FontLibrary final {
 public:
  static constexpr const char* kDefaultPattern = "DejaVu Sans:style=Bold";
  static constexpr int kMaxPixels = 1024;
  /// A frame uses a handful (two patterns at a few sizes, drawn and measured); this leaves room.
  static constexpr std::size_t kMaxOpenFonts = 16;

  /// Hears of each font just before the library closes it, for as long as the listener lives;
  /// the library must outlive it. Whoever keeps something made with a font drops it here.
  class CloseListener {
   public:
    CloseListener(FontLibrary& fonts, std::function<void(TTF_Font*)> onClose);
    CloseListener(const CloseListener&) = delete;
    CloseListener& operator=(const CloseListener&) = delete;
    ~CloseListener();

   private:
    friend class FontLibrary;
    FontLibrary& fonts_;
    std::function<void(TTF_Font*)> onClose_;
  };

  /// Looks the default font up at once, so a machine without it fails here with one clear
  /// message (std::runtime_error) instead of drawing nothing later.
  /// `diagnostics` hears of patterns that find no font.
  explicit FontLibrary(std::shared_ptr<Log> diagnostics, std::string defaultPattern = kDefaultPattern);
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;
  ~FontLibrary();

  /// The font file the font lookup finds for a pattern; throws std::runtime_error naming the
  /// pattern and the file it got instead.
  [[nodiscard]] static std::string locate(const std::string& pattern);

  /// The font at a letter size in pixels (clamped to 1..kMaxPixels). An empty pattern means the
  /// default; a pattern that finds no font logs one line and falls back to the default.
  /// The font may close at the next call of font() or measure(): use it before then.
  [[nodiscard]] TTF_Font* font(const std::string& pattern, int pixels);
  /// Size in pixels of the text drawn unwrapped: the widest line by the height of all lines.
  [[nodiscard]] Vec2 measure(std::string_view text, const std::string& pattern, int pixels);

  [[nodiscard]] const std::string& defaultPattern() const { return defaultPattern_; }
  [[nodiscard]] std::size_t openFonts() const { return fonts_.size(); }

 private:
  /// TTF_Init for its lifetime (SDL_ttf counts them).
  class TtfUse {
   public:
    TtfUse();
    TtfUse(const TtfUse&) = delete;
    TtfUse& operator=(const TtfUse&) = delete;
    ~TtfUse();
  };
  struct FontCloser {
    void operator()(TTF_Font* font) const;
  };
  /// The bytes of a font file, read once and shared by its open sizes (SDL_ttf reads glyphs from
  /// them while the font is open).
  using FontBytes = std::shared_ptr<const std::string>;
  struct OpenFont {
    FontBytes bytes;  // outlives `font`, which is declared after it
    std::unique_ptr<TTF_Font, FontCloser> font;
    std::uint64_t lastUse = 0;
  };

  const std::string& fileFor(const std::string& pattern);
  FontBytes bytesOf(const std::string& file);
  void closeLeastRecentlyUsed();

  FontLookupHold lookup_;  // first: it outlasts every lookup,
  TtfUse ttf_;                // and this every font
  std::shared_ptr<Log> diagnostics_;
  std::string defaultPattern_;
  std::string defaultFile_;
  std::map<std::string, std::string, std::less<>> files_;  // pattern -> file
  /// Orders (file, pixels) keys, and looks them up by a view of the file's name.
  struct FontKeyOrder {
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      return std::tuple<std::string_view, int>(a.first, a.second) <
             std::tuple<std::string_view, int>(b.first, b.second);
    }
  };
  std::map<std::pair<std::string, int>, OpenFont, FontKeyOrder> fonts_;  // (file, pixels)
  std::uint64_t uses_ = 0;
  std::vector<CloseListener*> listeners_;
};

}  // namespace engine
