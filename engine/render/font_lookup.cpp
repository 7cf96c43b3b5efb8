/*
 * Turns a font pattern into the path of a DejaVu file by looking it up in a fixed table. The
 * pattern is cut at its colons into a family and an optional style, both are folded, and the pair
 * is searched for row by row. The folding also serves the fontconfig lookup, while findFontFile()
 * and the empty hold here are for builds without fontconfig.
 */
#include "engine/render/font_lookup.h"

#include <array>
#include <cctype>
#include <stdexcept>

namespace engine {
namespace {

struct BundledFont {
  std::string_view family;  // folded
  std::string_view style;   // folded; the first of a family is its regular face
  std::string_view file;
};

// Rows are compared with folded input, so a new one must be in lower case without spaces to match.
// Each family needs a "book" row, the style used when a pattern names none.
constexpr std::array kBundled = {
    BundledFont{"dejavusans", "book", "DejaVuSans.ttf"},
    BundledFont{"dejavusans", "bold", "DejaVuSans-Bold.ttf"},
    BundledFont{"dejavusans", "oblique", "DejaVuSans-Oblique.ttf"},
    BundledFont{"dejavusans", "boldoblique", "DejaVuSans-BoldOblique.ttf"},
    BundledFont{"dejavusansmono", "book", "DejaVuSansMono.ttf"},
    BundledFont{"dejavusansmono", "bold", "DejaVuSansMono-Bold.ttf"},
    BundledFont{"dejavusansmono", "oblique", "DejaVuSansMono-Oblique.ttf"},
    BundledFont{"dejavusansmono", "boldoblique", "DejaVuSansMono-BoldOblique.ttf"},
    BundledFont{"dejavuserif", "book", "DejaVuSerif.ttf"},
    BundledFont{"dejavuserif", "bold", "DejaVuSerif-Bold.ttf"},
    BundledFont{"dejavuserif", "italic", "DejaVuSerif-Italic.ttf"},
    BundledFont{"dejavuserif", "bolditalic", "DejaVuSerif-BoldItalic.ttf"},
};

}  // namespace

std::string foldedFamilyName(std::string_view name) {
  std::string out;
  for (const char ch : name)
    if (ch != ' ') out += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return out;
}

std::string bundledFontFile(const std::filesystem::path& folder, const std::string& pattern) {
  // "Family:style=Style"; other properties of the pattern choose nothing here.
  const std::string_view text(pattern);
  const std::string family = foldedFamilyName(text.substr(0, text.find(':')));
  std::string style = "book";
  // Each property runs from one colon to the next: "DejaVu Sans:size=12:style=Bold Oblique" passes
  // over size=12 and leaves style "boldoblique". If style= occurs twice, the last wins.
  for (std::size_t at = text.find(':'); at != std::string_view::npos;) {
    const std::size_t next = text.find(':', at + 1);
    const std::string_view property =
        text.substr(at + 1, next == std::string_view::npos ? next : next - at - 1);
    if (property.starts_with("style=")) style = foldedFamilyName(property.substr(6));
    at = next;
  }
  if (style == "regular" || style == "normal") style = "book";

  std::string known;
  for (const BundledFont& font : kBundled) {
    if (font.family == family && font.style == style) {
      const std::filesystem::path file = folder / font.file;
      if (!std::filesystem::is_regular_file(file))
        throw std::runtime_error("font '" + pattern + "' not found: '" + file.string() +
                                 "' does not exist");
      return file.string();
    }
    // Gathers the files of a family whose style did not match, for the error below; an unknown
    // family leaves this empty.
    if (font.family == family) known += (known.empty() ? "" : ", ") + std::string(font.file);
  }
  if (known.empty()) known = std::string(kBundled.front().file) + " and the other DejaVu faces";
  throw std::runtime_error("font '" + pattern + "' not found: the bundled fonts in '" +
                           folder.string() + "' are " + known);
}

#ifndef CANDYBEAM_FONTCONFIG

// The bundled folder needs nothing started.
FontLookupHold::FontLookupHold() = default;
FontLookupHold::~FontLookupHold() = default;

std::string findFontFile(const std::string& pattern) {
  return bundledFontFile(CANDYBEAM_FONT_DIR, pattern);
}

#endif

}  // namespace engine
