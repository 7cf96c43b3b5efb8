/*
 * Resolves a font pattern through fontconfig and refuses the substitutes it offers for families it
 * lacks. A lookup parses the pattern, notes the family asked for, lets fontconfig fill in and
 * match the pattern, then checks the result's file and family. Holds share a mutex-guarded count,
 * so the first one starts the library and the last one shuts it down.
 */
#include <fontconfig/fontconfig.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <stdexcept>

#include "engine/render/font_lookup.h"

namespace engine {
namespace {

struct PatternDeleter {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;

std::string familiesOf(FcPattern* p) {
  std::string out;
  FcChar8* family = nullptr;
  // The string belongs to the pattern, so it is copied. A font may carry several family names, and
  // the index walks them until fontconfig reports no more.
  for (int i = 0; FcPatternGetString(p, FC_FAMILY, i, &family) == FcResultMatch; ++i) {
    if (!out.empty()) out += ", ";
    out += reinterpret_cast<const char*>(family);
  }
  return out;
}

bool hasFamily(FcPattern* p, const std::string& wanted) {
  const std::string key = foldedFamilyName(wanted);
  FcChar8* family = nullptr;
  for (int i = 0; FcPatternGetString(p, FC_FAMILY, i, &family) == FcResultMatch; ++i)
    if (foldedFamilyName(reinterpret_cast<const char*>(family)) == key) return true;
  return false;
}

// fontconfig keeps one configuration per process, so the count of its users is per process too.
// Every FcPattern lives inside one user's scope, so none is left when the last user calls FcFini.
std::mutex& fontconfigMutex() {
  static std::mutex m;
  return m;
}

int& fontconfigUsers() {
  static int count = 0;
  return count;
}

}  // namespace

FontLookupHold::FontLookupHold() {
  const std::lock_guard lock(fontconfigMutex());
  int& users = fontconfigUsers();
  // The lock stays held through FcInit(), so a second holder cannot go on before the configuration
  // is loaded. A failure throws before the count rises, and no destructor runs for it, so the next
  // holder tries again.
  if (users == 0 && !FcInit())
    throw std::runtime_error("fontconfig: cannot read its configuration");
  ++users;
}

FontLookupHold::~FontLookupHold() {
  const std::lock_guard lock(fontconfigMutex());
  if (--fontconfigUsers() == 0) FcFini();
}

std::string fontconfigFontFile(const std::string& pattern) {
  // Must stay the first local: locals are destroyed in reverse, so both patterns are freed before
  // this hold can reach FcFini().
  const FontLookupHold fontconfig;  // also when no library holds it
  PatternPtr wanted(FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str())));
  if (!wanted) throw std::runtime_error("font '" + pattern + "': not a fontconfig pattern");
  // The family asked for, before substitution adds the fallbacks.
  FcChar8* family = nullptr;
  std::string family0;
  if (FcPatternGetString(wanted.get(), FC_FAMILY, 0, &family) == FcResultMatch)
    family0 = reinterpret_cast<const char*>(family);

  FcConfigSubstitute(nullptr, wanted.get(), FcMatchPattern);
  FcDefaultSubstitute(wanted.get());
  FcResult result = FcResultNoMatch;
  PatternPtr match(FcFontMatch(nullptr, wanted.get(), &result));
  if (!match)
    throw std::runtime_error("font '" + pattern + "' not found: fontconfig offered no font at all");

  FcChar8* file = nullptr;
  if (FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch)
    throw std::runtime_error("font '" + pattern +
                             "' not found: fontconfig offered a font without a file");
  const std::string path = reinterpret_cast<const char*>(file);
  if (!std::filesystem::is_regular_file(path))
    throw std::runtime_error("font '" + pattern + "' not found: fontconfig offered '" + path +
                             "', which does not exist");
  // Just the first family requested counts, and any of the match's names may equal it. A pattern
  // without a family, such as ":style=Bold", accepts whatever font was matched.
  if (!family0.empty() && !hasFamily(match.get(), family0))
    throw std::runtime_error("font '" + pattern + "' not found: fontconfig offered '" + path +
                             "' (" + familiesOf(match.get()) + ")");
  return path;
}

std::string findFontFile(const std::string& pattern) { return fontconfigFontFile(pattern); }

}  // namespace engine
