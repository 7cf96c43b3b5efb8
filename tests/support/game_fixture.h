#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/input/input.h"
#include "engine/platform/runtime.h"
#include "game/game_setup.h"
#include "game/lang/language.h"

namespace testing_support {

/// A real engine, headless, with every engine and game component registered and the game's
/// statics fresh. Scenes are built from JSON text inside the test.
class GameFixture : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  GameFixture() : rt_(options()) {
    // Every test saves its progress into a folder of its own, never the player's.
    std::string pattern = (std::filesystem::temp_directory_path() / "candybeam-test-XXXXXX").string();
    if (::mkdtemp(pattern.data())) dataDir_ = pattern;
    engine().platform().persistentDataPath = dataDir_;
    game::registerGameComponents(rt_.registry());
    game::resetGameStatics();
    game::Language::resetStatics(std::filesystem::path(CANDYBEAM_ASSET_DIR) / "lang");
    engine().setSceneList(game::sceneList());
    engine().log().setKeepLines(true);
  }
  ~GameFixture() override {
    std::error_code ec;
    if (!dataDir_.empty()) std::filesystem::remove_all(dataDir_, ec);
  }

  [[nodiscard]] engine::Engine& engine() { return rt_.engine(); }
  [[nodiscard]] engine::Runtime& runtime() { return rt_; }

  /// Loads a scene written as {"objects": [...], "templates": [...]} and runs its first frame.
  void load(std::string_view json) { loadAs("Test", json); }
  /// The same under a scene name of the test's choosing ("Level7").
  void loadAs(const std::string& name, std::string_view json) {
    engine().loadScene(name, rt_.loader().readText(json, name + ".json"));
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
  static engine::RuntimeOptions options() {
    engine::RuntimeOptions o;
    o.assetDir = CANDYBEAM_ASSET_DIR;
    o.headless = true;
    return o;
  }
  engine::Runtime rt_;
  std::string dataDir_;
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
