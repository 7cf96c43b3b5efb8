#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/math.h"

typedef struct _TTF_Font TTF_Font;  // NOLINT(modernize-use-using): SDL_ttf's own declaration

namespace engine {

class Log;

/// Fonts found through fontconfig and opened with SDL_ttf, one per file and pixel size. Shared
/// by the renderer and the GUI's text measure.
class FontLibrary final {
 public:
  static constexpr const char* kDefaultPattern = "DejaVu Sans:style=Bold";
  static constexpr int kMaxPixels = 1024;

  /// Looks the default font up at once, so a machine without it fails here with one clear
  /// message (std::runtime_error) instead of drawing nothing later.
  /// `diagnostics` hears of patterns that find no font.
  explicit FontLibrary(std::shared_ptr<Log> diagnostics, std::string defaultPattern = kDefaultPattern);
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;
  ~FontLibrary();

  /// The font file fontconfig picks for a pattern. fontconfig always offers something, so this
  /// checks that the file exists and is of the family asked for; if not it throws
  /// std::runtime_error naming the pattern and the file it got.
  [[nodiscard]] static std::string locate(const std::string& pattern);

  /// The font at a letter size in pixels (clamped to 1..kMaxPixels). An empty pattern means the
  /// default; a pattern that finds no font logs one line and falls back to the default.
  [[nodiscard]] TTF_Font* font(const std::string& pattern, int pixels);
  /// Size in pixels of the text drawn unwrapped: the widest line by the height of all lines.
  [[nodiscard]] Vec2 measure(std::string_view text, const std::string& pattern, int pixels);

  [[nodiscard]] const std::string& defaultPattern() const { return defaultPattern_; }

 private:
  /// Holds fontconfig initialised (FcInit) while any user lives; the last one out calls FcFini,
  /// so a finished program leaves none of its memory behind.
  class FontconfigUse {
   public:
    FontconfigUse();
    FontconfigUse(const FontconfigUse&) = delete;
    FontconfigUse& operator=(const FontconfigUse&) = delete;
    ~FontconfigUse();
  };

  const std::string& fileFor(const std::string& pattern);

  FontconfigUse fontconfig_;  // first member: it outlasts everything that asks fontconfig
  std::shared_ptr<Log> diagnostics_;
  std::string defaultPattern_;
  std::string defaultFile_;
  std::map<std::string, std::string, std::less<>> files_;  // pattern -> file
  std::map<std::pair<std::string, int>, TTF_Font*> fonts_;  // closed in the destructor
};

}  // namespace engine
