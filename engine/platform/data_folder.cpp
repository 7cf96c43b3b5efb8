#include "engine/platform/data_folder.h"

#include <SDL.h>

#include <cstdlib>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

// A relative value is to be ignored, says the XDG base directory rule.
bool absolute(const char* v) { return v && fs::path(v).is_absolute(); }

// The per-user root the XDG rule gives for `variable`, else `$HOME/fallback`; empty without both.
fs::path xdgFolder(const char* variable, const char* fallback) {
  if (const char* xdg = std::getenv(variable); absolute(xdg)) return xdg;
  if (const char* home = std::getenv("HOME"); absolute(home)) return fs::path(home) / fallback;
  return {};
}

bool isProgressFile(const std::string& name) {
  for (const std::string base : {"levels.xml", "scores.json", "settings.json"})
    if (name == base || name.starts_with(base + ".damaged")) return true;
  return false;
}

void say(const DataFolderNote& note, const std::string& line) {
  if (note) note(line);
}

void createFolder(const fs::path& dir) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec || !fs::is_directory(dir))
    throw std::runtime_error(dir.string() + ": cannot use this folder for saved data");
}

}  // namespace

void moveProgressFiles(const fs::path& from, const fs::path& to, const DataFolderNote& note) {
  std::error_code ec;
  if (!fs::is_directory(from, ec)) return;
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(from, ec))
    if (entry.is_regular_file(ec) && isProgressFile(entry.path().filename().string()))
      files.push_back(entry.path());
  for (const auto& file : files) {
    const fs::path target = to / file.filename();
    if (fs::exists(fs::symlink_status(target, ec))) {
      say(note, "data folder: " + target.string() + " is already there; the older " +
                    file.string() + " stays where it is");
      continue;
    }
    fs::rename(file, target, ec);
    if (!ec) continue;
    const std::string why = ec.message();
    // The old folder may be read-only: then the game goes on with a copy, the original stays.
    if (fs::copy_file(file, target, ec) && !ec) {
      say(note, "data folder: cannot move " + file.string() + " (" + why + "); copied it to " +
                    target.string() + " and left it in place");
    } else {
      fs::remove(target, ec);  // a part copy is no file to go on with; the original is whole
      say(note, "data folder: cannot move " + file.string() + " to " + target.string() + " (" +
                    why + "); it stays where it is");
    }
  }
  fs::remove(from, ec);  // only when empty
}

std::string dataFolder(const std::optional<std::string>& given, const DataFolderNote& note) {
  std::string dir;
  if (given) {
    dir = *given;
    createFolder(dir);
  } else {
#if defined(__linux__) && !defined(__ANDROID__)
    const fs::path root = xdgFolder("XDG_DATA_HOME", ".local/share");
    if (root.empty()) throw std::runtime_error("no folder for saved data: HOME is not set");
    const fs::path folder = root / "CandyBeam";
    createFolder(folder);
    // Earlier versions kept the progress one level further down, the game's name twice.
    moveProgressFiles(folder / "CandyBeam", folder, note);
    dir = folder.string();
#else
    std::unique_ptr<char, void (*)(void*)> pref(SDL_GetPrefPath("CandyBeam", "CandyBeam"), SDL_free);
    if (!pref) throw std::runtime_error(std::string("no folder for saved data: ") + SDL_GetError());
    dir = pref.get();
#endif
  }
  while (dir.size() > 1 && (dir.back() == '/' || dir.back() == '\\')) dir.pop_back();
  return dir;
}

fs::path cacheFolder() {
  const fs::path root = xdgFolder("XDG_CACHE_HOME", ".cache");
  return root.empty() ? root : root / "CandyBeam";
}

}  // namespace engine
