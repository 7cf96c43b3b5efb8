#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/assets/strings.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/input/input.h"
#include "engine/platform/runtime.h"
#include "game/game_setup.h"
#include "game/lang/language.h"
#include "game/progress/level_scores.h"
#include "game/progress/settings.h"

namespace testing_support {

/// A real engine, headless, with every engine and game component registered and the game's
/// services of its own (string table, language speaking English, settings, level scores), saving
/// into a data folder of its own unless given one. Two of them side by side are two games that
/// share nothing but the statics the design names (Score, Levels, ...).
class GameRun {
 public:
  /// `dataDir` empty: a fresh temporary folder, removed when the run ends; else that folder,
  /// which stays.
  explicit GameRun(std::string dataDir = {}) : rt_(options()), dataDir_(std::move(dataDir)) {
    if (dataDir_.empty()) {
      // Every test saves its progress into a folder of its own, never the player's.
      std::string pattern =
          (std::filesystem::temp_directory_path() / "candybeam-test-XXXXXX").string();
      if (::mkdtemp(pattern.data())) dataDir_ = pattern;
      ownsDataDir_ = true;
    }
    engine().platform().persistentDataPath = dataDir_;
    game::registerGameComponents(rt_.registry());
    game::addGameServices(engine());
    language().Setup(std::filesystem::path(CANDYBEAM_ASSET_DIR) / "lang", std::nullopt, "en");
    engine().setSceneList(game::sceneList());
    engine().log().setKeepLines(true);
  }
  GameRun(const GameRun&) = delete;
  GameRun& operator=(const GameRun&) = delete;
  ~GameRun() {
    std::error_code ec;
    if (ownsDataDir_ && !dataDir_.empty()) std::filesystem::remove_all(dataDir_, ec);
  }

  [[nodiscard]] engine::Engine& engine() { return rt_.engine(); }
  [[nodiscard]] engine::Runtime& runtime() { return rt_; }
  [[nodiscard]] const std::string& dataDir() const { return dataDir_; }
  [[nodiscard]] const engine::Strings& strings() { return engine::Strings::of(engine()); }
  [[nodiscard]] game::Language& language() { return game::Language::of(engine()); }
  [[nodiscard]] game::Settings& settings() { return game::Settings::of(engine()); }
  [[nodiscard]] game::LevelScores& scores() { return game::LevelScores::of(engine()); }

 private:
  static engine::RuntimeOptions options() {
    engine::RuntimeOptions o;
    o.assetDir = CANDYBEAM_ASSET_DIR;
    o.headless = true;
    return o;
  }
  engine::Runtime rt_;
  std::string dataDir_;
  bool ownsDataDir_ = false;
};

/// A test with one GameRun and the game's statics fresh. Scenes are built from JSON text
/// inside the test.
class GameFixture : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  GameFixture() { game::resetGameStatics(); }

  [[nodiscard]] engine::Engine& engine() { return run_.engine(); }
  [[nodiscard]] engine::Runtime& runtime() { return run_.runtime(); }
  [[nodiscard]] const engine::Strings& strings() { return run_.strings(); }
  [[nodiscard]] game::Language& language() { return run_.language(); }
  [[nodiscard]] game::Settings& settings() { return run_.settings(); }
  [[nodiscard]] game::LevelScores& scores() { return run_.scores(); }

  /// Loads a scene written as {"objects": [...], "templates": [...]} and runs its first frame.
  void load(std::string_view json) { loadAs("Test", json); }
  /// The same under a scene name of the test's choosing ("Level7").
  void loadAs(const std::string& name, std::string_view json) {
    engine().loadScene(name, runtime().loader().readText(json, name + ".json"));
    engine().frame(kFrame);
  }
  void frames(int n, float dt = kFrame) {
    for (int i = 0; i < n; ++i) {
      engine().input().beginFrame();
      engine().frame(dt);
    }
  }
  /// Runs frames until `seconds` of real time have passed.
  void runFor(float seconds, float dt = kFrame) {
    frames(static_cast<int>(seconds / dt + 0.5f), dt);
  }
  [[nodiscard]] engine::Object& object(std::string_view name) {
    engine::Object* o = engine().findByName(name);
    if (!o) throw std::runtime_error("no object " + std::string(name));
    return *o;
  }
  [[nodiscard]] bool exists(std::string_view name) { return engine().findByName(name) != nullptr; }
  [[nodiscard]] const std::vector<std::string>& logLines() { return engine().log().lines(); }

 private:
  GameRun run_;
};

/// Records what a (total, different) event delivered, as "name(total,different)" strings.
class EventLog {
 public:
  void add(std::string_view name, int total, int different) {
    entries.push_back(std::string(name) + "(" + std::to_string(total) + "," +
                      std::to_string(different) + ")");
  }
  std::vector<std::string> entries;
};

}  // namespace testing_support
