#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "engine/base/atomic_file.h"
#include "engine/base/descriptor.h"

namespace engine {
namespace {

[[noreturn]] void failErrno(std::string_view label, std::string_view what, int err) {
  throw FileWriteError(std::string(label) + ": " + std::string(what) + ": " + std::strerror(err));
}

/// Removes the temporary file of a write unless the write got as far as renaming it.
class TemporaryFile final {
 public:
  explicit TemporaryFile(std::string path) : path_(std::move(path)) {}
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() {
    if (!path_.empty()) ::unlink(path_.c_str());
  }
  void release() { path_.clear(); }

 private:
  std::string path_;
};

void writeAll(int fd, std::string_view bytes, std::string_view label) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      failErrno(label, "cannot write", errno);
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

std::string folderOf(const std::string& fileName) {
  const auto slash = fileName.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : fileName.substr(0, slash);
}

/// Makes the rename itself durable.
void syncFolder(const std::string& folder, std::string_view label) {
  Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() < 0) failErrno(label, "saved, but cannot open its folder to sync it", errno);
  // Some file systems cannot sync a folder; the rename is all they offer.
  if (::fsync(dir.get()) != 0 && errno != EINVAL && errno != ENOTSUP)
    failErrno(label, "saved, but cannot sync its folder", errno);
}

}  // namespace

void replaceFileAtomically(const std::string& fileName, std::string_view bytes) {
  // The new text goes to a file of its own next to the old one and takes its name only when it
  // is complete and on disk, so a crash mid-write never costs the old file.
  std::string temporary = fileName + kTemporarySuffix + "XXXXXX";
  Descriptor fd(::mkstemp(temporary.data()));
  if (fd.get() < 0) failErrno(fileName, "cannot create a temporary file", errno);
  TemporaryFile cleanup(temporary);

  // mkstemp makes the file private; give it the permissions of the file it replaces (a player
  // who made the file read-only keeps it so), else what a plain create would.
  mode_t mode = S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH;
  struct stat old {};
  if (::lstat(fileName.c_str(), &old) == 0 && S_ISREG(old.st_mode)) mode = old.st_mode & 07777;
  if (::fchmod(fd.get(), mode) != 0)
    failErrno(fileName, "cannot set the permissions of the temporary file", errno);
  writeAll(fd.get(), bytes, fileName);
  if (::fsync(fd.get()) != 0) failErrno(fileName, "cannot flush to disk", errno);
  if (fd.close() != 0) failErrno(fileName, "cannot close the temporary file", errno);
  if (::rename(temporary.c_str(), fileName.c_str()) != 0)
    failErrno(fileName, "cannot replace the file", errno);
  cleanup.release();
  syncFolder(folderOf(fileName), fileName);
}

}  // namespace engine
