#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "engine/core/background_job.h"
#include "engine/core/module.h"
#include "engine/core/static_event.h"
#include "game/daily/daily_check.h"
#include "game/daily/daily_date.h"

namespace engine {
class Engine;
class SceneLoader;
}  // namespace engine

namespace game {

/// The daily level of the engine's game: it makes and checks the day's level in the background
/// (or takes the verdict cached in the data folder's daily/DATE.json), opens it when it is ready,
/// and keeps its results in DailyRecords when one ends. A service the app adds with the asset
/// folder the checks read and the loader that reads the scene.
class DailyLevels final : public engine::Module {
 public:
  /// The scene name of a daily level starts with this, then the date: "Daily-2027-01-03".
  static constexpr const char* kScenePrefix = "Daily-";

  DailyLevels(engine::Engine& engine, std::filesystem::path assetDir,
              const engine::SceneLoader& loader);
  ~DailyLevels() override;

  /// The engine's daily levels, or nullptr when the app added none.
  [[nodiscard]] static DailyLevels* find(engine::Engine& engine);

  /// Plays the level of `date` from now on instead of today's (--daily DATE).
  void setDate(const DailyDate& date);
  /// The day whose level is offered: the one set, else today.
  [[nodiscard]] DailyDate date() const;

  /// Whether the day's level is checked and can be opened; starts its check on first asking.
  [[nodiscard]] bool ready();
  /// Waits for the day's check (a headless run that starts in the daily level).
  void waitReady();
  /// Loads the day's level in the engine when ready; false (and nothing loads) before.
  bool open();

  /// The verdict of the level last opened, for the run's report.
  [[nodiscard]] const std::optional<DailyVerdict>& played() const { return played_; }
  /// How long the day's check took in seconds (0 when it came from the cache).
  [[nodiscard]] double checkSeconds() const { return checkSeconds_; }

  /// The best points kept for the daily level `sceneName` ("Daily-2027-01-03"), if any.
  [[nodiscard]] static std::optional<int> bestOf(engine::Engine& engine,
                                                 const std::string& sceneName);

  /// The cache file's text for a verdict, and the verdict it holds when it is still what this
  /// game would make for its date (none for a damaged or stale one).
  [[nodiscard]] static std::string cacheText(const DailyVerdict& verdict);
  [[nodiscard]] static std::optional<DailyVerdict> fromCache(std::string_view bytes,
                                                             const DailyDate& date);

 private:
  void start(const DailyDate& date);
  void onTimeZero(int total, int different);

  engine::Engine& engine_;
  std::filesystem::path assetDir_;
  const engine::SceneLoader& loader_;
  std::optional<DailyDate> fixedDate_;
  std::optional<DailyDate> checking_;  // the day whose check was started
  std::mutex mutex_;
  std::optional<DailyVerdict> verdict_;  // guarded by mutex_, written by the job
  std::atomic<bool> done_{false};
  std::optional<DailyVerdict> ready_;  // the main thread's copy once done
  std::optional<DailyVerdict> played_;
  bool recorded_ = false;  // the result of the level opened last is kept
  double checkSeconds_ = 0;
  std::atomic<double> jobSeconds_{0};
  std::atomic<bool> ranHere_{false};  // no thread could be had: the check ran on the caller's
  engine::Connection timeZero_;
  engine::BackgroundJob job_;  // last: it is waited for before the rest goes
};

}  // namespace game
