#include "game/progress/levels.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/play/score.h"
#include "game/progress/file_lock.h"
#include "game/progress/progress_save.h"
#include "game/progress/stored_file.h"
#include "game/progress/xml_data.h"
#include "game/progress/xml_helper.h"

namespace game {
namespace {

/// The whole durable save, off the main thread: under the file's lock, never below what the
/// file holds.
void store(const std::string& file, XmlData data, SaveReport& report) {
  const FileLock lock(file);
  if (lock.held()) removeStrayTemporaries(file);
  try {
    // Another copy of the game may have stored more since this one loaded: never lower it.
    const XmlData stored = XmlHelper::DeserializeFromXML<XmlData>(file);
    data.MaxAllowLevel = std::max(data.MaxAllowLevel, stored.MaxAllowLevel);
    data.BestScore = std::max(data.BestScore, stored.BestScore);
  } catch (const XmlError& err) {
    settleUnread(file, err, report);
  }
  writeStored(file, XmlHelper::ToXMLText(data), report);
}

}  // namespace

std::string Levels::path() {
  engine::Engine* e = engine::Engine::current();
  if (!e) throw std::runtime_error("no engine is running, so there is no saved-data folder");
  const std::string& folder = e->platform().persistentDataPath;
  if (folder.empty())
    throw std::runtime_error(
        "levels.xml: no folder for saved data is set, so progress is not kept");
  return folder + "/levels.xml";
}

void Levels::LoadLevels() {
  engine::Engine* e = engine::Engine::current();
  if (!e) return;  // no engine: no data folder to use and no log to tell
  // Only the failure's message goes to the log; the game goes on.
  finishSaves();  // the file as this run last saved it
  engine::guarded(e->log(), engine::GuardLog::Message, [] {
    const std::string file = path();
    std::error_code ec;
    // A link is something there, never followed: the read refuses it as a damaged file.
    if (std::filesystem::symlink_status(file, ec).type() == std::filesystem::file_type::not_found) {
      SaveLevels(1);
      return;
    }
    const XmlData data = XmlHelper::DeserializeFromXML<XmlData>(file);
    Score::BestScore = data.BestScore;
    maxAllowLevel = data.MaxAllowLevel;
  });
}

void Levels::SaveLevels(int level) {
  engine::Engine* e = engine::Engine::current();
  if (!e) return;
  maxAllowLevel = std::max(maxAllowLevel, level);  // raised even when the write fails
  std::string file;
  // Without a data folder there is nothing to queue: that is said at once.
  if (auto why = saveOrTellWhy([&file] { file = path(); })) {
    saveError = std::move(why);
    return;
  }
  XmlData data;
  data.MaxAllowLevel = maxAllowLevel;
  data.BestScore = Score::BestScore;
  saveInTurn(
      file, [file, data](SaveReport& report) { store(file, data, report); },
      // Cleared by a save that works: progress is safe again.
      [](const std::optional<std::string>& why) { saveError = why; });
}

}  // namespace game
