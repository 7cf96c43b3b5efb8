#include "app/report.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/music.h"
#include "engine/core/engine.h"
#include "game/play/score.h"
#include "game/progress/levels.h"

namespace app {

void writeReport(const std::filesystem::path& file, engine::Engine& engine, long frames) {
  const auto* audio = engine.module<engine::Audio>();
  const auto* music = engine.module<engine::Music>();
  const nlohmann::ordered_json report = {
      {"scene", engine.sceneName()},
      {"frame", frames},
      {"points", game::Score::Points},
      {"time", game::Score::Time},
      {"target", game::Score::PointsMinInLevel},
      {"bestScore", game::Score::BestScore},
      {"maxAllowLevel", game::Levels::MaxAllowLevel()},
      {"timeScale", engine.time().timeScale},
      {"volume", audio ? audio->masterVolume() : 0.0f},
      // every song started, in order: one that goes on into the next scene is there once
      {"music", music ? music->started() : std::vector<std::string>{}},
      // null while progress is safe; else why the last save failed
      {"saveError", game::Levels::SaveError() ? nlohmann::ordered_json(*game::Levels::SaveError())
                                              : nlohmann::ordered_json(nullptr)},
  };
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) throw std::runtime_error(file.string() + ": cannot write the report");
  out << report.dump(2) << '\n';
  if (!out.flush()) throw std::runtime_error(file.string() + ": cannot write the report");
}

}  // namespace app
