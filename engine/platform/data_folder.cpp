#include "engine/platform/data_folder.h"

#include <SDL.h>

#include <cstdlib>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <system_error>

namespace engine {

std::string dataFolder(const std::optional<std::string>& given) {
  std::string dir;
  if (given) {
    dir = *given;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec || !std::filesystem::is_directory(dir))
      throw std::runtime_error(dir + ": cannot use this folder for saved data");
  } else {
    std::unique_ptr<char, void (*)(void*)> pref(SDL_GetPrefPath("CandyBeam", "CandyBeam"), SDL_free);
    if (!pref) throw std::runtime_error(std::string("no folder for saved data: ") + SDL_GetError());
    dir = pref.get();
  }
  while (dir.size() > 1 && (dir.back() == '/' || dir.back() == '\\')) dir.pop_back();
  return dir;
}

std::filesystem::path cacheFolder() {
  // A relative value is to be ignored, says the XDG base directory rule.
  const auto absolute = [](const char* v) { return v && std::filesystem::path(v).is_absolute(); };
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); absolute(xdg))
    return std::filesystem::path(xdg) / "CandyBeam";
  if (const char* home = std::getenv("HOME"); absolute(home))
    return std::filesystem::path(home) / ".cache" / "CandyBeam";
  return {};
}

}  // namespace engine
