#include "game/progress/stored_file.h"

#include <cstddef>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "engine/assets/strings.h"
#include "engine/base/atomic_file.h"
#include "engine/core/engine.h"
#include "engine/base/stored_entry.h"
#include "engine/gui/screen_notice.h"
#include "game/progress/keep_aside.h"
#include "game/progress/xml_helper.h"

namespace game {
namespace {

/// A progress-sized file is a few hundred bytes; anything this big is not ours.
constexpr std::size_t kMaxFileBytes = 1 << 20;

using Kind = XmlError::Kind;

/// Only "nothing there" and "not such a file" say anything about the file; a read that failed
/// for another reason (permissions, I/O, no descriptors) may work later.
Kind kindOf(engine::FileReadError::Kind kind) {
  switch (kind) {
    case engine::FileReadError::Kind::missing:
      return Kind::Missing;
    case engine::FileReadError::Kind::notAFile:
    case engine::FileReadError::Kind::tooLarge:
      return Kind::Damaged;
    case engine::FileReadError::Kind::unreadable:
      break;
  }
  return Kind::Unreadable;
}

}  // namespace

void writeStoredBytes(const std::string& fileName, std::string_view bytes) {
  try {
    engine::replaceFileAtomically(fileName, bytes);
  } catch (const engine::FileWriteError& err) {
    throw XmlError(err.what(), Kind::Write);
  }
}

void replaceStoredFile(const std::string& fileName, std::string_view bytes) {
  writeStoredBytes(fileName, bytes);
  if (engine::Engine* e = engine::Engine::current())
    if (const auto& told = e->platform().savedDataChanged) told();
}

std::string readStoredFile(const std::string& fileName) {
  try {
    return engine::readStoredBytes(fileName, kMaxFileBytes, "a record file");
  } catch (const engine::FileReadError& err) {
    throw XmlError(err.what(), kindOf(err.kind()));
  }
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

namespace {

std::optional<std::string> saveOrTell(engine::Engine* e, const std::function<void()>& save) {
  std::string why;
  try {
    save();
    return std::nullopt;
  } catch (const std::exception& err) {
    why = err.what();
  } catch (...) {
    why = "unknown exception";
  }
  if (e) {
    e->log().write(why);
    if (auto* notice = e->module<engine::ScreenNotice>())
      notice->show(engine::Strings::of(*e).format("notice.saveFailed", {why}));
  }
  return why;
}

}  // namespace

std::optional<std::string> saveOrTellWhy(engine::Engine& engine,
                                         const std::function<void()>& save) {
  return saveOrTell(&engine, save);
}

std::optional<std::string> saveOrTellWhy(const std::function<void()>& save) {
  return saveOrTell(engine::Engine::current(), save);
}

}  // namespace game
