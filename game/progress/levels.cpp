#include "game/progress/levels.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/play/score.h"
#include "game/progress/xml_data.h"
#include "game/progress/xml_helper.h"

namespace game {
namespace {

/// Both operations log only the failure's message and go on.
template <class Fn>
void guard(Fn&& fn) {
  engine::Engine* e = engine::Engine::current();
  if (!e) return;  // no engine: no data folder to use and no log to tell
  engine::guarded(e->log(), engine::GuardLog::Message, std::forward<Fn>(fn));
}

}  // namespace

std::string Levels::path() {
  engine::Engine* e = engine::Engine::current();
  if (!e) throw std::runtime_error("no engine is running, so there is no saved-data folder");
  return e->platform().persistentDataPath + "/levels.xml";
}

void Levels::LoadLevels() {
  guard([] {
    const std::string file = path();
    std::error_code ec;
    // Anything but a regular file counts as none; the save then says what is wrong.
    if (!std::filesystem::is_regular_file(file, ec)) {
      SaveLevels(1);
      return;
    }
    const XmlData data = XmlHelper::DeserializeFromXML<XmlData>(file);
    Score::BestScore = data.BestScore;
    maxAllowLevel = data.MaxAllowLevel;
  });
}

void Levels::removeLeftovers(const std::string& file) {
  // A save cut short (the game killed mid-write) leaves its temporary "levels.xml.tmp-XXXXXX"
  // beside the file; it never replaced levels.xml, so it is only clutter. The game is the only
  // writer, so any such file is a leftover.
  const std::filesystem::path target(file);
  const std::string prefix = target.filename().string() + XmlHelper::kTemporarySuffix;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(target.parent_path(), ec)) {
    const std::string name = entry.path().filename().string();
    if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0 &&
        entry.is_regular_file(ec))
      std::filesystem::remove(entry.path(), ec);
  }
}

void Levels::SaveLevels(int level) {
  guard([level] {
    const std::string file = path();
    XmlData data;
    data.BestScore = Score::BestScore;
    data.MaxAllowLevel = std::max(maxAllowLevel, level);
    maxAllowLevel = data.MaxAllowLevel;
    removeLeftovers(file);
    XmlHelper::SerializeToXML(data, file);
  });
}

}  // namespace game
