#include "engine/base/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <thread>

namespace engine {
namespace {

[[noreturn]] void fail(const std::string& file, const std::string& what) {
  throw std::runtime_error(file + ": " + what);
}

}  // namespace

FileLock::FileLock(const std::string& file, std::chrono::milliseconds wait) {
  const std::string lockFile = lockFileOf(file);
  // Read-only is enough for flock; never through a link, and a FIFO must not block the open.
  // The lock file stays for good: removing it would let two savers lock two different files.
  fd_ = ::open(lockFile.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK,
               S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH);
  if (fd_ < 0) fail(file, "cannot open its lock file " + lockFile + ": " + std::strerror(errno));
  // A constructor that throws runs no destructor.
  const auto closeAndFail = [&](const std::string& what) {
    ::close(fd_);
    fd_ = -1;
    fail(file, what);
  };
  struct stat st {};
  if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode))
    closeAndFail("its lock file " + lockFile + " is not a regular file");

  // Polled rather than blocking, so a copy of the game that stopped while saving cannot freeze
  // this one for good.
  const auto deadline = std::chrono::steady_clock::now() + wait;
  for (;;) {
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
      held_ = true;
      return;
    }
    const int err = errno;
    if (err == EINTR) continue;
    if (err == ENOLCK || err == EOPNOTSUPP || err == ENOSYS) return;  // no locks here
    if (err != EWOULDBLOCK) closeAndFail("cannot lock " + lockFile + ": " + std::strerror(err));
    if (std::chrono::steady_clock::now() >= deadline)
      closeAndFail("another copy of the game kept " + lockFile + " locked for " +
                   std::to_string(wait.count()) + " ms");
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

FileLock::~FileLock() {
  // Closing the descriptor releases the lock.
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace engine
