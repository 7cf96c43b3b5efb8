#include "engine/render/font_library.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <mutex>
#include <stdexcept>

#include "engine/core/log.h"

namespace engine {
namespace {

struct PatternDeleter {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;

std::string familiesOf(FcPattern* p) {
  std::string out;
  FcChar8* family = nullptr;
  for (int i = 0; FcPatternGetString(p, FC_FAMILY, i, &family) == FcResultMatch; ++i) {
    if (!out.empty()) out += ", ";
    out += reinterpret_cast<const char*>(family);
  }
  return out;
}

/// A family name as fontconfig compares them: no blanks, any case.
std::string folded(std::string_view name) {
  std::string out;
  for (const char ch : name)
    if (ch != ' ') out += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return out;
}

bool hasFamily(FcPattern* p, const std::string& wanted) {
  const std::string key = folded(wanted);
  FcChar8* family = nullptr;
  for (int i = 0; FcPatternGetString(p, FC_FAMILY, i, &family) == FcResultMatch; ++i)
    if (folded(reinterpret_cast<const char*>(family)) == key) return true;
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

FontLibrary::FontconfigUse::FontconfigUse() {
  const std::lock_guard lock(fontconfigMutex());
  int& users = fontconfigUsers();
  if (users == 0 && !FcInit())
    throw std::runtime_error("fontconfig: cannot read its configuration");
  ++users;
}

FontLibrary::FontconfigUse::~FontconfigUse() {
  const std::lock_guard lock(fontconfigMutex());
  if (--fontconfigUsers() == 0) FcFini();
}

FontLibrary::TtfUse::TtfUse() {
  if (TTF_Init() != 0) throw std::runtime_error(std::string("SDL_ttf: ") + TTF_GetError());
}

FontLibrary::TtfUse::~TtfUse() { TTF_Quit(); }

void FontLibrary::FontCloser::operator()(TTF_Font* font) const { TTF_CloseFont(font); }

FontLibrary::CloseListener::CloseListener(FontLibrary& fonts,
                                          std::function<void(TTF_Font*)> onClose)
    : fonts_(fonts), onClose_(std::move(onClose)) {
  fonts_.listeners_.push_back(this);
}

FontLibrary::CloseListener::~CloseListener() { std::erase(fonts_.listeners_, this); }

FontLibrary::FontLibrary(std::shared_ptr<Log> diagnostics, std::string defaultPattern)
    : diagnostics_(std::move(diagnostics)), defaultPattern_(std::move(defaultPattern)) {
  defaultFile_ = locate(defaultPattern_);
  files_[defaultPattern_] = defaultFile_;
  (void)font(defaultPattern_, 16);
}

FontLibrary::~FontLibrary() = default;

std::string FontLibrary::locate(const std::string& pattern) {
  const FontconfigUse fontconfig;  // also when no library is open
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
  if (!match) throw std::runtime_error("font '" + pattern + "' not found: fontconfig offered no font at all");

  FcChar8* file = nullptr;
  if (FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch)
    throw std::runtime_error("font '" + pattern + "' not found: fontconfig offered a font without a file");
  const std::string path = reinterpret_cast<const char*>(file);
  if (!std::filesystem::is_regular_file(path))
    throw std::runtime_error("font '" + pattern + "' not found: fontconfig offered '" + path +
                             "', which does not exist");
  if (!family0.empty() && !hasFamily(match.get(), family0))
    throw std::runtime_error("font '" + pattern + "' not found: fontconfig offered '" + path +
                             "' (" + familiesOf(match.get()) + ")");
  return path;
}

const std::string& FontLibrary::fileFor(const std::string& pattern) {
  if (pattern.empty()) return defaultFile_;
  if (const auto it = files_.find(pattern); it != files_.end()) return it->second;
  std::string file;
  try {
    file = locate(pattern);
  } catch (const std::exception& e) {
    if (diagnostics_) diagnostics_->write(std::string(e.what()) + "; using '" + defaultPattern_ + "'");
    file = defaultFile_;
  }
  return files_.emplace(pattern, std::move(file)).first->second;
}

TTF_Font* FontLibrary::font(const std::string& pattern, int pixels) {
  pixels = std::clamp(pixels, 1, kMaxPixels);
  const std::string& file = fileFor(pattern);
  auto key = std::make_pair(file, pixels);
  if (const auto it = fonts_.find(key); it != fonts_.end()) {
    it->second.lastUse = ++uses_;
    return it->second.font.get();
  }
  OpenFont opened{std::unique_ptr<TTF_Font, FontCloser>(TTF_OpenFont(file.c_str(), pixels)),
                  ++uses_};
  if (!opened.font) throw std::runtime_error("font '" + file + "': " + TTF_GetError());
  TTF_Font* f = fonts_.emplace(std::move(key), std::move(opened)).first->second.font.get();
  if (fonts_.size() > kMaxOpenFonts) closeLeastRecentlyUsed();  // never the one just opened
  return f;
}

void FontLibrary::closeLeastRecentlyUsed() {
  const auto oldest = std::min_element(fonts_.begin(), fonts_.end(),
                                       [](const auto& a, const auto& b) {
                                         return a.second.lastUse < b.second.lastUse;
                                       });
  for (CloseListener* l : listeners_) l->onClose_(oldest->second.font.get());
  fonts_.erase(oldest);
}

Vec2 FontLibrary::measure(std::string_view text, const std::string& pattern, int pixels) {
  TTF_Font* f = font(pattern, pixels);
  int widest = 0;
  int lines = 0;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find('\n', start);
    const std::string line(text.substr(start, end == std::string_view::npos ? end : end - start));
    int w = 0, h = 0;
    if (!line.empty() && TTF_SizeUTF8(f, line.c_str(), &w, &h) == 0) widest = std::max(widest, w);
    ++lines;
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  const int height = TTF_FontHeight(f) + (lines - 1) * TTF_FontLineSkip(f);
  return {static_cast<float>(widest), static_cast<float>(height)};
}

}  // namespace engine
