#include "game/daily/daily_levels.h"

#include <chrono>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <system_error>
#include <thread>
#include <utility>

#include "engine/assets/scene_loader.h"
#include "engine/base/atomic_file.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "game/daily/daily_records.h"
#include "game/play/score.h"
#include "game/progress/level_stars.h"
#include "game/progress/levels.h"
#include "game/progress/stored_file.h"
#include "game/progress/xml_helper.h"

namespace game {
namespace {

constexpr int kCacheVersion = 1;

std::string cacheFile(const std::string& folder, const DailyDate& date) {
  return folder + "/daily/" + date.text() + ".json";
}

/// Verdicts of days more than this far from the day checked are no longer needed.
constexpr long kKeptCacheDays = 7;

/// Removes the cached verdicts of days long past (or far ahead), so the folder holds a week's.
/// Only files named as this game names them are looked at.
void pruneCache(const std::string& folder, const DailyDate& day) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder + "/daily", ec)) {
    const std::filesystem::path& file = entry.path();
    if (file.extension() != ".json" || !entry.is_regular_file(ec)) continue;
    const auto date = DailyDate::parse(file.stem().string());
    if (!date || std::labs(date->dayNumber() - day.dayNumber()) <= kKeptCacheDays) continue;
    std::filesystem::remove(file, ec);
  }
}

}  // namespace

DailyLevels::DailyLevels(engine::Engine& engine, std::filesystem::path assetDir,
                         const engine::SceneLoader& loader)
    : engine_(engine), assetDir_(std::move(assetDir)), loader_(loader) {
  timeZero_ = Score::OnTimeZero.subscribe(Score::Action::bind<&DailyLevels::onTimeZero>(this));
}

DailyLevels::~DailyLevels() { job_.wait(); }

DailyLevels* DailyLevels::find(engine::Engine& engine) { return engine.module<DailyLevels>(); }

void DailyLevels::setDate(const DailyDate& date) { fixedDate_ = date; }

DailyDate DailyLevels::date() const { return fixedDate_.value_or(DailyDate::today()); }

std::string DailyLevels::cacheText(const DailyVerdict& v) {
  const nlohmann::ordered_json doc = {{"version", kCacheVersion},
                                      {"date", v.date},
                                      {"attempt", v.attempt},
                                      {"world", v.world},
                                      {"target", v.targets.target},
                                      {"twoStars", v.targets.twoStars},
                                      {"threeStars", v.targets.threeStars},
                                      {"humanMedian", v.humanMedian},
                                      {"botWins", v.botWins},
                                      {"seeds", kCheckSeeds},
                                      {"scene", v.scene}};
  return doc.dump(1) + '\n';
}

std::optional<DailyVerdict> DailyLevels::fromCache(std::string_view bytes, const DailyDate& date) {
  const auto doc = nlohmann::json::parse(bytes, nullptr, false);
  if (!doc.is_object()) return std::nullopt;
  try {
    if (doc.at("version").get<int>() != kCacheVersion || doc.at("date") != date.text())
      return std::nullopt;
    DailyVerdict v;
    v.date = date.text();
    v.attempt = doc.at("attempt").get<int>();
    v.world = doc.at("world").get<int>();
    v.targets = {doc.at("target").get<int>(), doc.at("twoStars").get<int>(),
                 doc.at("threeStars").get<int>()};
    v.humanMedian = doc.at("humanMedian").get<int>();
    v.botWins = doc.at("botWins").get<int>();
    v.scene = doc.at("scene").get<std::string>();
    if (v.attempt < 0 || v.attempt >= kMostAttempts || v.botWins < 0 || v.botWins > kCheckSeeds)
      return std::nullopt;
    // Only a level this game still makes for the day counts: a file from another build, or
    // one edited by hand, is checked again.
    if (v.scene != dailySceneText(generateDailyLayout(date, v.attempt), v.targets, date.text()))
      return std::nullopt;
    return v;
  } catch (const nlohmann::json::exception&) {
    return std::nullopt;
  }
}

void DailyLevels::start(const DailyDate& date) {
  checking_ = date;
  done_ = false;
  ready_.reset();
  const std::string folder = engine_.platform().persistentDataPath;
  if (!folder.empty()) {
    try {
      if (auto cached = fromCache(readStoredFile(cacheFile(folder, date)), date)) {
        ready_ = std::move(cached);
        checkSeconds_ = 0;
        done_ = true;
        return;
      }
    } catch (const XmlError&) {
      // no cache yet, or one that cannot be read: the check runs again
    }
  }
  const std::thread::id here = std::this_thread::get_id();
  job_ = engine::BackgroundJob([this, date, folder, here, assetDir = assetDir_] {
    ranHere_ = std::this_thread::get_id() == here;
    const auto began = std::chrono::steady_clock::now();
    DailyVerdict verdict;
    try {
      verdict = checkDailyLevel(assetDir, date);
    } catch (const std::exception&) {
      verdict = {};  // nothing to offer today
    }
    if (!folder.empty() && !verdict.scene.empty()) {
      std::error_code ec;
      std::filesystem::create_directories(folder + "/daily", ec);
      try {
        engine::replaceFileAtomically(cacheFile(folder, date), cacheText(verdict));
        pruneCache(folder, date);
      } catch (const engine::FileWriteError&) {
        // the verdict stands for this run; the next one checks again
      }
    }
    jobSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    {
      const std::lock_guard lock(mutex_);
      verdict_ = std::move(verdict);
    }
    done_ = true;
  });
  // Where no thread could be had the check ran here, through this thread's statics of a level:
  // the progress they hold is read back from the file.
  if (ranHere_) Levels::LoadLevels();
}

bool DailyLevels::ready() {
  const DailyDate day = date();
  if (!checking_ || !(*checking_ == day)) {
    if (checking_ && !done_) return false;  // the day before is still being checked
    start(day);
  }
  if (!done_) return false;
  if (!ready_) {
    const std::lock_guard lock(mutex_);
    if (verdict_) ready_ = std::move(verdict_);
    verdict_.reset();
    checkSeconds_ = jobSeconds_;
  }
  return ready_ && !ready_->scene.empty() && ready_->botWins >= kLeastBotWins;
}

void DailyLevels::waitReady() {
  (void)ready();
  job_.wait();
  (void)ready();
}

bool DailyLevels::open() {
  // Played again from its own end panel, a level stays the one played, past midnight too.
  const bool again = played_ && engine_.sceneName() == kScenePrefix + played_->date;
  if (!ready() && !again) return false;
  const DailyVerdict level = again ? *played_ : *ready_;
  try {
    engine_.loadScene(kScenePrefix + level.date, loader_.readText(level.scene, "Daily.json"));
  } catch (const std::exception& err) {
    engine_.log().write(std::string("daily level ") + level.date + ": " + err.what());
    return false;
  }
  played_ = level;
  recorded_ = false;
  return true;
}

std::optional<int> DailyLevels::bestOf(engine::Engine& engine, const std::string& sceneName) {
  const std::string prefix = kScenePrefix;
  if (sceneName.rfind(prefix, 0) != 0) return std::nullopt;
  const auto* records = engine.module<DailyRecords>();
  if (!records) return std::nullopt;
  const auto result = records->Of(sceneName.substr(prefix.size()));
  if (!result) return std::nullopt;
  return result->points;
}

void DailyLevels::onTimeZero(int, int) {
  const std::string& scene = engine_.sceneName();
  // The end may be raised twice (the clock out and the last sweet gone at once): one result.
  if (scene.rfind(kScenePrefix, 0) != 0 || !played_ || recorded_) return;
  recorded_ = true;
  const auto day =
      DailyDate::parse(std::string_view(scene).substr(std::string(kScenePrefix).size()));
  if (!day) return;
  int stars = 0;
  if (Score::Levelcomplied()) {
    const engine::Object* outcome = engine_.findByName("Outcome");
    const auto* rule = outcome ? outcome->getComponent<LevelStars>() : nullptr;
    stars = rule ? rule->starsFor(Score::Points, Score::PointsMinInLevel)
                 : LevelStars().starsFor(Score::Points, Score::PointsMinInLevel);
  }
  DailyRecords& records = DailyRecords::of(engine_);
  records.Load();
  records.Record(day->text(), day->dayNumber(), Score::Points, stars);
}

}  // namespace game
