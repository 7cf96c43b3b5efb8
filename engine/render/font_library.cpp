/*
 * Resolves a pattern to a file, then hands out an open font for that file and pixel size, opening
 * it on first use. files_ remembers the answer for each pattern, and fonts_ holds the open fonts,
 * stamped from uses_ so that the stalest can be closed when there are too many. measure() goes
 * through font() too, so it can also open one font and close another.
 */
#include "engine/render/font_library.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/base/regular_file.h"
#include "engine/render/font_lookup.h"

namespace engine {

FontLibrary::TtfUse::TtfUse() {
  // When this throws, the destructor does not run, so TTF_Quit only ever answers a TTF_Init that
  // succeeded.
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
  // Stored up front, so the default pattern never reaches the fallback in fileFor(). The font()
  // call after it proves that the file opens.
  files_[defaultPattern_] = defaultFile_;
  (void)font(defaultPattern_, 16);
}

FontLibrary::~FontLibrary() = default;

std::string FontLibrary::locate(const std::string& pattern) { return findFontFile(pattern); }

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
  // A fallback is stored as well, so a pattern that finds nothing is looked up and logged once.
  // The reference stays valid as the map grows.
  return files_.emplace(pattern, std::move(file)).first->second;
}

TTF_Font* FontLibrary::font(const std::string& pattern, int pixels) {
  pixels = std::clamp(pixels, 1, kMaxPixels);
  const std::string& file = fileFor(pattern);
  // Keyed by file rather than pattern, so two patterns that lead to one file share its open font.
  if (const auto it = fonts_.find(std::pair<std::string_view, int>(file, pixels));
      it != fonts_.end()) {
    it->second.lastUse = ++uses_;
    return it->second.font.get();
  }
  FontBytes bytes = bytesOf(file);
  // SDL reads this memory in place, so OpenFont must hold the bytes as long as the font. The 1
  // below makes SDL_ttf close `rw` itself, even on failure.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
  OpenFont opened{bytes, std::unique_ptr<TTF_Font, FontCloser>(TTF_OpenFontRW(rw, 1, pixels)),
                  ++uses_};
  if (!opened.font) throw std::runtime_error("font '" + file + "': " + TTF_GetError());
  TTF_Font* f =
      fonts_.emplace(std::make_pair(file, pixels), std::move(opened)).first->second.font.get();
  if (fonts_.size() > kMaxOpenFonts) closeLeastRecentlyUsed();  // never the one just opened
  return f;
}

FontLibrary::FontBytes FontLibrary::bytesOf(const std::string& file) {
  // A font file is a few megabytes at most; one past this is no font. Read through the checked
  // reader, a FIFO or a device in its place cannot stall the game.
  constexpr std::size_t kMaxFontBytes = std::size_t{64} << 20;
  // Any open size of the file lends its bytes; after the last one closes, the file is read again.
  for (const auto& [key, open] : fonts_)
    if (key.first == file) return open.bytes;
  try {
    return std::make_shared<const std::string>(readRegularFile(file, kMaxFontBytes));
  } catch (const FileReadError& e) {
    throw std::runtime_error(std::string("font ") + e.what());
  }
}

void FontLibrary::closeLeastRecentlyUsed() {
  const auto oldest = std::min_element(fonts_.begin(), fonts_.end(),
                                       [](const auto& a, const auto& b) {
                                         return a.second.lastUse < b.second.lastUse;
                                       });
  // Listeners hear while the font is still valid; the erase closes it. None may be made or
  // destroyed inside onClose_, as that changes the list being walked.
  for (CloseListener* l : listeners_) l->onClose_(oldest->second.font.get());
  fonts_.erase(oldest);
}

Vec2 FontLibrary::measure(std::string_view text, const std::string& pattern, int pixels) {
  TTF_Font* f = font(pattern, pixels);
  int widest = 0;
  int lines = 0;
  std::size_t start = 0;
  // A trailing newline still counts as a line, so "a\nb\n" has three.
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
