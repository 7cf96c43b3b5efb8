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
#include "engine/core/object.h"
#include "engine/core/save_queue.h"
#include "game/access/caption_board.h"
#include "game/custom/custom_play.h"
#include "game/custom/custom_records.h"
#include "game/daily/daily_levels.h"
#include "game/daily/daily_records.h"
#include "game/play/score.h"
#include "game/progress/gui_manager.h"
#include "game/progress/level_scores.h"
#include "game/progress/levels.h"
#include "game/progress/settings.h"
#include "game/replay/ghost_beam.h"
#include "game/replay/ghost_readout.h"
#include "game/replay/ghost_run.h"
#include "game/replay/replay_director.h"

namespace app {

namespace {

using Json = nlohmann::ordered_json;

/// The first save failure of the run's files: the progress file's, else the scores file's, else
/// the settings file's, else the daily levels' file's.
Json saveError(engine::Engine& engine) {
  if (const auto& e = game::Levels::SaveError()) return *e;
  if (const auto& e = game::LevelScores::of(engine).SaveError()) return *e;
  if (const auto& e = game::Settings::of(engine).SaveError()) return *e;
  if (const auto* daily = engine.module<game::DailyRecords>(); daily && daily->SaveError())
    return *daily->SaveError();
  if (const auto* custom = engine.module<game::CustomRecords>(); custom && custom->SaveError())
    return *custom->SaveError();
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

/// The record table of the level being played as stored, best first; none in the menu or for a
/// level without a kept run.
Json levelRecords(engine::Engine& engine) {
  try {
    const int level = game::GuiManager::levelNumber(engine.sceneName());
    const game::LevelRuns& runs = game::LevelScores::of(engine).RunsOf(level);
    if (!runs.empty()) return runs.toJson();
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

/// The best run the level now showing is measured against: its points now and in the end, and
/// the readout's line; null when the level has no ghost.
Json ghost(engine::Engine& engine) {
  const engine::Object* o = engine.findByName("GhostReadout");
  const auto* readout = o ? o->getComponent<game::GhostReadout>() : nullptr;
  if (!readout || !readout->ghost) return nullptr;
  const auto* beamObject = engine.findByName("GhostBeam");
  const auto* beam = beamObject ? beamObject->getComponent<game::GhostBeam>() : nullptr;
  return {{"best", readout->ghost->best.points},
          {"bestNow", readout->bestNow()},
          {"readout", readout->text()},
          {"readoutShowing", readout->showing()},
          {"beamShowing", beam && beam->showing()}};
}

/// The custom level played last in this run, how its last run ended and its record; null when
/// none was.
Json custom(engine::Engine& engine) {
  const auto* play = game::CustomPlay::find(engine);
  if (!play || !play->played()) return nullptr;
  const auto& p = *play->played();
  Json out = {{"id", p.id}, {"title", p.title}, {"world", p.world}, {"ended", p.ended}};
  if (p.ended) {
    out["points"] = p.points;
    out["stars"] = p.stars;
    out["won"] = p.won;
  }
  const auto* records = engine.module<game::CustomRecords>();
  const auto record = records ? records->Of(p.id) : std::nullopt;
  out["best"] = record ? Json(record->best) : Json(nullptr);
  out["bestStars"] = record ? Json(record->stars) : Json(nullptr);
  return out;
}

/// The daily level played in this run and its check; null when none was.
Json daily(engine::Engine& engine) {
  const auto* levels = game::DailyLevels::find(engine);
  if (!levels || !levels->played()) return nullptr;
  const game::DailyVerdict& v = *levels->played();
  Json out = {{"date", v.date},
              {"target", v.targets.target},
              {"twoStars", v.targets.twoStars},
              {"threeStars", v.targets.threeStars},
              {"botWins", v.botWins},
              {"seeds", game::kCheckSeeds},
              {"attempt", v.attempt},
              {"world", v.world},
              {"humanMedian", v.humanMedian},
              {"checkSeconds", levels->checkSeconds()}};
  if (const auto* records = engine.module<game::DailyRecords>()) {
    const game::DayStreak& streak = records->book().streak;
    out["streak"] = streak.current();
    out["bestStreak"] = streak.best();
    if (const auto result = records->Of(v.date))
      out["result"] = {{"points", result->points}, {"stars", result->stars}, {"won", result->won}};
  }
  return out;
}

/// The player's settings as they are in effect.
Json settings(engine::Engine& engine) {
  const game::SettingValues& v = game::Settings::of(engine).Values();
  return {{"effectsVolume", game::Settings::asWritten(v.effectsVolume)},
          {"musicVolume", game::Settings::asWritten(v.musicVolume)},
          {"fullscreen", v.fullscreen},
          {"reduceMotion", v.reduceMotion}};
}

Json resultJson(const game::ReplayResult& r) {
  return {{"points", r.points},
          {"stars", r.stars},
          {"timeLeft", r.timeLeft},
          {"won", r.won},
          {"assisted", r.assisted}};
}

/// A replay's recorded result and the one it played to.
Json replayOutcome(const game::ReplayDirector::Outcome& o) {
  return {{"recorded", resultJson(o.recorded)},
          {"played", o.played ? resultJson(*o.played) : Json(nullptr)},
          {"same", o.same()}};
}

}  // namespace

std::string reportText(engine::Engine& engine, long frames) {
  // saveError is known once the saves asked for so far are done.
  if (auto* saves = engine.module<engine::SaveQueue>()) saves->drain();
  const auto* audio = engine.module<engine::Audio>();
  const auto* music = engine.module<engine::Music>();
  const std::optional<int> lastStars = game::LevelScores::of(engine).LastStars();
  const std::optional<bool> lastAssisted = game::LevelScores::of(engine).LastAssisted();
  const std::optional<int> lastPlace = game::LevelScores::of(engine).LastPlace();
  nlohmann::ordered_json report = {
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
      // the level's best finished runs as scores.json keeps them, null without any
      {"records", levelRecords(engine)},
      // where the last level finished placed among them: 1 the best, null when it did not
      {"recordPlace", lastPlace ? Json(*lastPlace) : Json(nullptr)},
      // the captions shown in this run, oldest first (the last 50); none while they are off
      {"captions", captions(engine)},
      {"settings", settings(engine)},
  };
  if (Json played = daily(engine); !played.is_null()) report["daily"] = std::move(played);
  if (Json played = custom(engine); !played.is_null()) report["custom"] = std::move(played);
  if (Json best = ghost(engine); !best.is_null()) report["ghost"] = std::move(best);
  if (const auto* director = game::ReplayDirector::find(engine); director && director->outcome())
    report["replay"] = replayOutcome(*director->outcome());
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
