#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Engine;
}

namespace game {

class XmlError;

/// What a save's work found, for the main thread to tell once it is done.
struct SaveReport {
  std::vector<std::string> lines;  ///< for the game's log, in order (a damaged file kept aside)
  bool written = false;            ///< the file was replaced
};

/// A save of one file: it runs off the main thread, so it touches only the files and what it
/// holds, never the engine, and puts what the log should say in the report. An exception that
/// escapes it fails the save with its message.
using SaveWork = std::function<void(SaveReport&)>;
/// Hears, on the main thread, why the save failed; none when it worked.
using SaveDone = std::function<void(const std::optional<std::string>& why)>;

/// Saves `file` with `work` on `engine`'s engine::SaveQueue and returns at once; without a
/// queue (a test's bare engine) the save runs here and now. Once it is done, on the main
/// thread: the report's lines go to `engine`'s log, a failure is logged and shown on its screen
/// as "Progress could not be saved: WHY" (saveOrTellWhy's way), its platform hears of a written
/// file, and `done` is told.
void saveInTurn(engine::Engine& engine, const std::string& file, SaveWork work, SaveDone done);
/// The same on the running engine (engine::Engine::current()), for the progress kept in statics
/// (Levels); without one the save runs here and only `done` is told.
void saveInTurn(const std::string& file, SaveWork work, SaveDone done);

/// Waits for every save asked for so far on `engine` and tells what each found. A read of a
/// stored file in this process calls it first, so that it never sees an older file than the
/// game has saved.
void finishSaves(engine::Engine& engine);
/// The same on the running engine, if there is one.
void finishSaves();

/// settleUnreadStoredFile for a save's work: a damaged file is kept aside with its line in the
/// report; one that cannot be read just now stops the save.
void settleUnread(const std::string& file, const XmlError& err, SaveReport& report);
/// replaceStoredFile for a save's work: the platform hears of it when the save is told.
void writeStored(const std::string& file, std::string_view bytes, SaveReport& report);

}  // namespace game
