#pragma once

#include <chrono>
#include <string>

namespace engine {

/// An exclusive advisory lock (flock) on "FILE.lock" beside a stored file, held for the life of
/// the object, so that copies of the game running at once take turns to save that file. A save
/// holds it for as long as its temporary file exists, so whoever holds it knows that every
/// temporary file of FILE it finds was left by a save that died. The platform provides it
/// (engine/platform/file_lock_posix.cpp).
class FileLock final {
 public:
  static constexpr std::chrono::milliseconds kDefaultWait{3000};

  /// Waits up to `wait` for the lock. Throws std::runtime_error naming `file` when the lock file
  /// cannot be opened or another process keeps the lock longer. On a file system without locks
  /// it goes on unlocked (see held()): saving there matters more than taking turns.
  explicit FileLock(const std::string& file, std::chrono::milliseconds wait = kDefaultWait);
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  ~FileLock();

  /// Whether the lock is really held (false only where the file system offers none).
  [[nodiscard]] bool held() const { return held_; }

  [[nodiscard]] static std::string lockFileOf(const std::string& file) { return file + ".lock"; }

 private:
  int fd_ = -1;
  bool held_ = false;
};

}  // namespace engine
