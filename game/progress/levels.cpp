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

void Levels::SaveLevels(int level) {
  guard([level] {
    const std::string file = path();
    XmlData data;
    data.BestScore = Score::BestScore;
    data.MaxAllowLevel = std::max(maxAllowLevel, level);
    maxAllowLevel = data.MaxAllowLevel;
    XmlHelper::SerializeToXML(data, file);
  });
}

}  // namespace game
