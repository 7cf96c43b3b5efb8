#include "engine/platform/data_folder.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <system_error>
#include <thread>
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

/// An advisory lock on a folder itself (flock on its descriptor; no file is made), waited for up
/// to a few seconds. Where the folder cannot be opened or the file system has no locks, nothing
/// is held: every step of a move refuses to replace a file, so going on is still safe.
class FolderLock final {
 public:
  explicit FolderLock(const fs::path& dir)
      : fd_(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (fd_ < 0) return;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (::flock(fd_, LOCK_EX | LOCK_NB) != 0 && (errno == EWOULDBLOCK || errno == EINTR) &&
           std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  ~FolderLock() {
    if (fd_ >= 0) ::close(fd_);  // releases the lock
  }

 private:
  int fd_;
};

enum class Move { done, targetTaken, sourceGone, failed };

Move failure(int err) {
  if (err == EEXIST) return Move::targetTaken;
  return Move::failed;
}

/// Renames `from` to `to` unless something is at `to`: a plain rename would replace a file that
/// another copy of the game moved or saved there a moment ago. `err` gets why it failed.
Move moveWithoutReplacing(const fs::path& from, const fs::path& to, int& err) {
#if defined(__linux__) && defined(RENAME_NOREPLACE)
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
    return Move::done;
  err = errno;
  if (err != EINVAL && err != ENOSYS) {
    if (err == ENOENT && ::access(from.c_str(), F_OK) != 0) return Move::sourceGone;
    return failure(err);
  }
#endif
  // Where renaming cannot refuse to replace, a hard link can: it is never made over a file.
  if (::link(from.c_str(), to.c_str()) != 0) {
    err = errno;
    if (err == ENOENT && ::access(from.c_str(), F_OK) != 0) return Move::sourceGone;
    return failure(err);
  }
  if (::unlink(from.c_str()) != 0) err = errno;  // both names then hold the same file
  return Move::done;
}

/// Copies `from` to `to` through a temporary file of its own beside `to`, which is the only
/// file it ever removes.
Move copyWithoutReplacing(const fs::path& from, const fs::path& to) {
  std::string temporary = to.string() + ".tmp-XXXXXX";
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) return Move::failed;
  ::close(fd);
  std::error_code ec;
  Move result = Move::failed;
  int err = 0;
  if (fs::copy_file(from, temporary, fs::copy_options::overwrite_existing, ec) && !ec)
    result = moveWithoutReplacing(temporary, to, err);
  if (result != Move::done) fs::remove(temporary, ec);
  return result;
}
}  // namespace

void moveProgressFiles(const fs::path& from, const fs::path& to, const DataFolderNote& note) {
  std::error_code ec;
  if (!fs::is_directory(from, ec)) return;
  // Copies of the game starting at once take turns: the first moves the files, the others find
  // the old folder gone.
  const FolderLock lock(to);
  if (!fs::is_directory(from, ec)) return;
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(from, ec))
    if (entry.is_regular_file(ec) && isProgressFile(entry.path().filename().string()))
      files.push_back(entry.path());
  for (const auto& file : files) {
    const fs::path target = to / file.filename();
    const auto alreadyThere = [&] {
      say(note, "data folder: " + target.string() + " is already there; the older " +
                    file.string() + " stays where it is");
    };
    int err = 0;
    switch (moveWithoutReplacing(file, target, err)) {
      case Move::done:
      case Move::sourceGone:
        continue;
      case Move::targetTaken:
        alreadyThere();
        continue;
      case Move::failed:
        break;
    }
    // The old folder may be read-only: then the game goes on with a copy, the original stays.
    const std::string why = std::strerror(err);
    switch (copyWithoutReplacing(file, target)) {
      case Move::done:
        say(note, "data folder: cannot move " + file.string() + " (" + why + "); copied it to " +
                      target.string() + " and left it in place");
        break;
      case Move::targetTaken:
        alreadyThere();
        break;
      case Move::sourceGone:
        break;
      case Move::failed:
        say(note, "data folder: cannot move " + file.string() + " to " + target.string() + " (" +
                      why + "); it stays where it is");
        break;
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
