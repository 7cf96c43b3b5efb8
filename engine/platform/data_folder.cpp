#include "engine/platform/data_folder.h"

#include <SDL.h>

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

}  // namespace engine
