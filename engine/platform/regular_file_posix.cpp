/*
 * Reads and writes whole files, and refuses whatever is not a regular file. Both functions test
 * the path with stat, open it without blocking, then repeat the test with fstat on the descriptor,
 * which stays bound to one file even if the path is replaced. Failures leave as FileReadError or
 * FileWriteError, with the escaped path in front of the reason.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "engine/base/atomic_file.h"
#include "engine/base/descriptor.h"
#include "engine/base/regular_file.h"
#include "engine/base/text_escape.h"

namespace engine {
namespace {

using Kind = FileReadError::Kind;

std::string label(const std::filesystem::path& path) {
  return escaped(path.string(), kMessageLength);
}

/// What stands at a path that is no regular file, for a message.
const char* typeName(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return "of an unknown type";
}

[[noreturn]] void failRead(Kind kind, const std::filesystem::path& path, const std::string& why) {
  throw FileReadError(kind, label(path) + ": " + why);
}

[[noreturn]] void failWrite(const std::filesystem::path& path, const std::string& why) {
  throw FileWriteError(label(path) + ": " + why);
}

std::string notAFile(mode_t mode) { return std::string("not a file but ") + typeName(mode); }

}  // namespace

std::string readRegularFile(const std::filesystem::path& path, std::size_t maxBytes) {
  struct stat st {};
  // ENOTDIR counts as missing too: for a/b where a is a plain file, nothing can stand at b.
  if (::stat(path.c_str(), &st) != 0)
    failRead(errno == ENOENT || errno == ENOTDIR ? Kind::missing : Kind::unreadable, path,
             std::string("cannot open: ") + std::strerror(errno));
  if (!S_ISREG(st.st_mode)) failRead(Kind::notAFile, path, notAFile(st.st_mode));
  // O_NONBLOCK and O_NOCTTY matter when the path changed after stat: opening a FIFO does not wait
  // for a writer, and a terminal does not become the controlling one.
  Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (fd.get() < 0)
    failRead(errno == ENOENT ? Kind::missing : Kind::unreadable, path,
             std::string("cannot open: ") + std::strerror(errno));
  // Again on what was opened: the name may have changed hands since.
  if (::fstat(fd.get(), &st) != 0)
    failRead(Kind::unreadable, path, std::string("cannot read: ") + std::strerror(errno));
  if (!S_ISREG(st.st_mode)) failRead(Kind::notAFile, path, notAFile(st.st_mode));
  const auto tooLarge = [&] {
    failRead(Kind::tooLarge, path,
             "larger than the " + std::to_string(maxBytes) + " bytes such a file may have");
  };
  // Tested before the reserve, so an oversized file costs no memory. Exactly maxBytes still
  // passes.
  if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) tooLarge();
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(st.st_size));
  char buffer[16384];
  // The size from fstat is only a hint: reading goes on until read gives 0. The string can pass
  // maxBytes by one buffer at most before the throw.
  for (;;) {
    const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      failRead(Kind::unreadable, path, std::string("cannot read: ") + std::strerror(errno));
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
    if (bytes.size() > maxBytes) tooLarge();  // it may grow while it is read
  }
  return bytes;
}

void writeRegularFile(const std::filesystem::path& path, std::string_view bytes) {
  struct stat st {};
  // A failed stat is no error here, since O_CREAT makes a missing file.
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) failWrite(path, notAFile(st.st_mode));
  // Without blocking: a FIFO that slipped in after the look has no reader to wait for.
  Descriptor fd(
      ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644));
  if (fd.get() < 0)
    failWrite(path, std::string("cannot open for writing: ") + std::strerror(errno));
  if (::fstat(fd.get(), &st) != 0)
    failWrite(path, std::string("cannot write: ") + std::strerror(errno));
  if (!S_ISREG(st.st_mode)) failWrite(path, notAFile(st.st_mode));
  std::size_t done = 0;
  // One write may take only a part: if 4 of 10 bytes go out, the next call starts at offset 4 with
  // 6 left. Empty input skips the loop and leaves an empty file.
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd.get(), bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      failWrite(path, std::string("cannot write: ") + std::strerror(errno));
    }
    done += static_cast<std::size_t>(n);
  }
  // Closed by hand for the result, because some file systems report a failed write only at this
  // point.
  if (fd.close() != 0) failWrite(path, std::string("cannot write: ") + std::strerror(errno));
}

}  // namespace engine
