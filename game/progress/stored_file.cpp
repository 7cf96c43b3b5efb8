#include "game/progress/stored_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <utility>

#include "engine/assets/strings.h"
#include "engine/core/atomic_file.h"
#include "engine/core/descriptor.h"
#include "engine/core/engine.h"
#include "engine/gui/screen_notice.h"
#include "game/progress/keep_aside.h"
#include "game/progress/xml_helper.h"

namespace game {
namespace {

using engine::Descriptor;

/// A progress-sized file is a few hundred bytes; anything this big is not ours.
constexpr std::size_t kMaxFileBytes = 1 << 20;

using Kind = XmlError::Kind;

[[noreturn]] void fail(std::string_view label, std::string_view what, Kind kind = Kind::Damaged) {
  throw XmlError(std::string(label) + ": " + std::string(what), kind);
}

[[noreturn]] void failErrno(std::string_view label, std::string_view what, int err,
                            Kind kind = Kind::Write) {
  fail(label, std::string(what) + ": " + std::strerror(err), kind);
}

// --- files ----------------------------------------------------------------------------------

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
      return Kind::Missing;
    case ELOOP:  // O_NOFOLLOW met a link
      return Kind::Damaged;
    default:
      return Kind::Unreadable;
  }
}

}  // namespace

void replaceStoredFile(const std::string& fileName, std::string_view bytes) {
  try {
    engine::replaceFileAtomically(fileName, bytes);
  } catch (const engine::FileWriteError& err) {
    throw XmlError(err.what(), Kind::Write);
  }
  if (engine::Engine* e = engine::Engine::current())
    if (const auto& told = e->platform().savedDataChanged) told();
}

std::string readStoredFile(const std::string& fileName) {
  // Looked at before it is opened: opening a FIFO waits for a writer, and a device may act.
  struct stat st {};
  if (::lstat(fileName.c_str(), &st) != 0)
    failErrno(fileName, "cannot open", errno, openFailure(errno));
  if (!S_ISREG(st.st_mode))
    fail(fileName, std::string("not a regular file but ") + typeName(st.st_mode));
  Descriptor fd(
      ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY));
  if (fd.get() < 0) failErrno(fileName, "cannot open", errno, openFailure(errno));
  // Again on what was opened: the name may have changed hands since.
  if (::fstat(fd.get(), &st) != 0) failErrno(fileName, "cannot read", errno, Kind::Unreadable);
  if (!S_ISREG(st.st_mode))
    fail(fileName, std::string("not a regular file but ") + typeName(st.st_mode));
  if (static_cast<std::uintmax_t>(st.st_size) > kMaxFileBytes)
    fail(fileName, "too large to be a record file (" + std::to_string(st.st_size) + " bytes)");
  std::string bytes;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      failErrno(fileName, "cannot read", errno, Kind::Unreadable);
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
    // It may grow while it is read.
    if (bytes.size() > kMaxFileBytes) fail(fileName, "too large to be a record file");
  }
  return bytes;
}

void removeStrayTemporaries(const std::string& file) {
  // A save cut short (the game killed mid-write) leaves its temporary "FILE.tmp-XXXXXX" beside
  // the file; it never replaced the file, so it is only clutter. Every save holds the file's
  // lock while its temporary file exists, so under the lock any such file is a leftover.
  const std::filesystem::path target(file);
  const std::string prefix = target.filename().string() + kTemporarySuffix;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(target.parent_path(), ec)) {
    const std::string name = entry.path().filename().string();
    if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0 &&
        entry.is_regular_file(ec))
      std::filesystem::remove(entry.path(), ec);
  }
}

void settleUnreadStoredFile(const std::string& file, const XmlError& err) {
  switch (err.kind()) {
    case Kind::Missing:
      return;
    case Kind::Damaged:
      if (engine::Engine* e = engine::Engine::current())
        e->log().write(std::string(err.what()) + "; kept the damaged file as " + keepAside(file));
      else
        (void)keepAside(file);
      return;
    case Kind::Unreadable:
    case Kind::Write:
      throw XmlError(std::string(err.what()) + "; not saving over a file that cannot be read",
                     err.kind());
  }
}

std::optional<std::string> saveOrTellWhy(const std::function<void()>& save) {
  std::string why;
  try {
    save();
    return std::nullopt;
  } catch (const std::exception& err) {
    why = err.what();
  } catch (...) {
    why = "unknown exception";
  }
  if (engine::Engine* e = engine::Engine::current()) {
    e->log().write(why);
    if (auto* notice = e->module<engine::ScreenNotice>())
      notice->show(engine::Strings::format("notice.saveFailed", {why}));
  }
  return why;
}

}  // namespace game
