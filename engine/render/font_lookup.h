#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

/// Font lookup: a pattern as skins and scenes name fonts ("DejaVu Sans:style=Bold", fontconfig's
/// syntax) to the file of that font. A build with fontconfig (CANDYBEAM_FONTCONFIG) asks it;
/// one without looks in the folder of bundled fonts (CANDYBEAM_FONT_DIR).

/// The font file for a pattern, by the build's lookup. Throws std::runtime_error naming the
/// pattern and the file found instead (or the fonts there are) when it finds no such font.
[[nodiscard]] std::string findFontFile(const std::string& pattern);

/// The file of `folder` a pattern names, for the families the game draws with (DejaVu Sans,
/// Sans Mono and Serif, in their regular, bold and slanted styles, by their usual file names).
/// Family names compare as fontconfig compares them: any case, blanks ignored. Throws
/// std::runtime_error naming the pattern for a font it does not know or a file that is not there.
[[nodiscard]] std::string bundledFontFile(const std::filesystem::path& folder,
                                          const std::string& pattern);

/// A family name as fontconfig compares them: no blanks, any case.
[[nodiscard]] std::string foldedFamilyName(std::string_view name);

/// Keeps the lookup ready while it lives, so many lookups do not each start it afresh (with
/// fontconfig: its configuration stays read; the last holder out frees all of it).
class FontLookupHold {
 public:
  FontLookupHold();
  FontLookupHold(const FontLookupHold&) = delete;
  FontLookupHold& operator=(const FontLookupHold&) = delete;
  ~FontLookupHold();
};

#ifdef CANDYBEAM_FONTCONFIG
/// fontconfig's match for a pattern, checked: the file exists and is of the family asked for
/// (fontconfig always offers something).
[[nodiscard]] std::string fontconfigFontFile(const std::string& pattern);
#endif

}  // namespace engine
