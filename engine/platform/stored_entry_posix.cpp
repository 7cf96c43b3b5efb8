#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "engine/base/descriptor.h"
#include "engine/base/stored_entry.h"

namespace engine {
namespace {

using Kind = FileReadError::Kind;

/// What stands at a path, for a message.
const char* typeName(mode_t mode) {
  if (S_ISLNK(mode)) return "a symbolic link";
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return "of an unknown type";
}

/// A failure to reach the file: only "nothing there" and "a link where the file should be" say
/// anything about the file; the rest (permissions, I/O, no descriptors) may pass.
Kind openFailure(int err) {
  switch (err) {
    case ENOENT:
    case ENOTDIR:
      return Kind::missing;
    case ELOOP:  // O_NOFOLLOW met a link
      return Kind::notAFile;
    default:
      return Kind::unreadable;
  }
}

[[noreturn]] void fail(Kind kind, const std::string& fileName, const std::string& why) {
  throw FileReadError(kind, fileName + ": " + why);
}

[[noreturn]] void failErrno(Kind kind, const std::string& fileName, const char* what, int err) {
  fail(kind, fileName, std::string(what) + ": " + std::strerror(err));
}

void refuseUnlessRegular(const std::string& fileName, mode_t mode) {
  if (!S_ISREG(mode))
    fail(Kind::notAFile, fileName, std::string("not a regular file but ") + typeName(mode));
}

}  // namespace

std::string readStoredBytes(const std::string& fileName, std::size_t maxBytes,
                            std::string_view whatItIs) {
  const std::string tooLarge = "too large to be " + std::string(whatItIs);
  struct stat st {};
  if (::lstat(fileName.c_str(), &st) != 0)
    failErrno(openFailure(errno), fileName, "cannot open", errno);
  refuseUnlessRegular(fileName, st.st_mode);
  Descriptor fd(
      ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY));
  if (fd.get() < 0) failErrno(openFailure(errno), fileName, "cannot open", errno);
  // Again on what was opened: the name may have changed hands since.
  if (::fstat(fd.get(), &st) != 0) failErrno(Kind::unreadable, fileName, "cannot read", errno);
  refuseUnlessRegular(fileName, st.st_mode);
  if (static_cast<std::uintmax_t>(st.st_size) > maxBytes)
    fail(Kind::tooLarge, fileName, tooLarge + " (" + std::to_string(st.st_size) + " bytes)");
  std::string bytes;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      failErrno(Kind::unreadable, fileName, "cannot read", errno);
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
    if (bytes.size() > maxBytes) fail(Kind::tooLarge, fileName, tooLarge);  // it grew meanwhile
  }
  return bytes;
}

bool somethingAt(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 || errno != ENOENT;
}

std::error_code renameEntry(const std::string& from, const std::string& to) {
  if (::rename(from.c_str(), to.c_str()) != 0) return {errno, std::generic_category()};
  return {};
}

}  // namespace engine
