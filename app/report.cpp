#include "app/report.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/music.h"
#include "engine/base/atomic_file.h"
#include "engine/base/regular_file.h"
#include "engine/core/engine.h"
#include "engine/core/save_queue.h"
#include "game/access/caption_board.h"
#include "game/play/score.h"
#include "game/progress/gui_manager.h"
#include "game/progress/level_scores.h"
#include "game/progress/levels.h"
#include "game/progress/settings.h"

namespace app {

namespace {

using Json = nlohmann::ordered_json;

/// The first save failure of the run's files: the progress file's, else the scores file's, else
/// the settings file's.
Json saveError(engine::Engine& engine) {
  if (const auto& e = game::Levels::SaveError()) return *e;
  if (const auto& e = game::LevelScores::of(engine).SaveError()) return *e;
  if (const auto& e = game::Settings::of(engine).SaveError()) return *e;
  return nullptr;
}

/// The best points stored for the level being played; none in the menu or a fresh level.
Json levelBest(engine::Engine& engine) {
  const game::LevelScores& scores = game::LevelScores::of(engine);
  try {
    const int level = game::GuiManager::levelNumber(engine.sceneName());
    if (const auto record = scores.Of(level)) return record->best;
  } catch (const std::runtime_error&) {
    // not a level scene
  }
  return nullptr;
}

/// The captions shown in this run, oldest first; none while the player has them off.
Json captions(engine::Engine& engine) {
  Json texts = Json::array();
  if (const auto* board = game::CaptionBoard::find(engine))
    for (const std::string& text : board->history()) texts.push_back(text);
  return texts;
}

/// The player's settings as they are in effect.
Json settings(engine::Engine& engine) {
  const game::SettingValues& v = game::Settings::of(engine).Values();
  return {{"effectsVolume", game::Settings::asWritten(v.effectsVolume)},
          {"musicVolume", game::Settings::asWritten(v.musicVolume)},
          {"fullscreen", v.fullscreen},
          {"reduceMotion", v.reduceMotion}};
}

}  // namespace

std::string reportText(engine::Engine& engine, long frames) {
  // saveError is known once the saves asked for so far are done.
  if (auto* saves = engine.module<engine::SaveQueue>()) saves->drain();
  const auto* audio = engine.module<engine::Audio>();
  const auto* music = engine.module<engine::Music>();
  const std::optional<int> lastStars = game::LevelScores::of(engine).LastStars();
  const std::optional<bool> lastAssisted = game::LevelScores::of(engine).LastAssisted();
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
      {"saveError", saveError(engine)},
      // stars of the last level finished in this run, null before one has finished
      {"stars", lastStars ? Json(*lastStars) : Json(nullptr)},
      // whether that level was played with an assist on (speed, clock, aim line)
      {"assisted", lastAssisted ? Json(*lastAssisted) : Json(nullptr)},
      {"levelBest", levelBest(engine)},
      // the captions shown in this run, oldest first (the last 50); none while they are off
      {"captions", captions(engine)},
      {"settings", settings(engine)},
  };
  return report.dump(2) + '\n';
}

void writeReport(const std::filesystem::path& file, engine::Engine& engine, long frames) {
  const std::string text = reportText(engine, frames);
  try {
    engine::writeRegularFile(file, text);
  } catch (const engine::FileWriteError& e) {
    throw engine::FileWriteError(std::string("report ") + e.what());
  }
}

}  // namespace app
