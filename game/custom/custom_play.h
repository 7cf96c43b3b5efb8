#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/module.h"
#include "engine/core/static_event.h"
#include "game/custom/level_file_check.h"

namespace engine {
class Engine;
class SceneLoader;
}  // namespace engine

namespace game {

/// Plays custom levels in the engine's game: a saved one as scene "My-<id>", its end kept in
/// CustomRecords only (never the 45 levels' progress, scores, replays or daily results), and a
/// draft as scene "Test", of which nothing is kept. Both leave, by their end panel's buttons,
/// the menu button and the back keys, for a scene of their own instead of the menu: a custom
/// level for the "My levels" page, a test play for the scene that started it. A service the app
/// adds with the loader that reads the levels.
class CustomPlay final : public engine::Module {
 public:
  CustomPlay(engine::Engine& engine, const engine::SceneLoader& loader,
             std::filesystem::path scenesDir);
  ~CustomPlay() override;
  CustomPlay(const CustomPlay&) = delete;
  CustomPlay& operator=(const CustomPlay&) = delete;

  /// The engine's service, or nullptr when the app added none.
  [[nodiscard]] static CustomPlay* find(engine::Engine& engine);
  /// The same; throws CustomLevelError when there is none.
  [[nodiscard]] static CustomPlay& of(engine::Engine& engine);

  [[nodiscard]] const LevelFileCheck& check() const { return check_; }

  /// Loads custom level `id` of the data folder; throws CustomLevelError naming the file and
  /// the fault, and then nothing loads.
  void open(const std::string& id);
  /// Loads `sceneText` as a test play that leaves for `back`; throws as open() does.
  void openTest(const std::string& sceneText, const std::string& back);

  /// Whether the running scene is a custom level or a test play this service opened.
  [[nodiscard]] static bool isCustomScene(engine::Engine& engine);
  /// Whether the running scene is a test play this service opened (another scene may be named
  /// "Test" too: a tool's or a test's).
  [[nodiscard]] static bool isTestPlay(engine::Engine& engine);
  /// Loads the scene a custom level or a test play leaves for; false (nothing loads) in any
  /// other scene, whose caller goes on its own way.
  static bool leave(engine::Engine& engine);
  /// Plays the custom level again (a test play leaves instead); false in any other scene.
  static bool repeat(engine::Engine& engine);
  /// The best points kept for the custom level of `sceneName`, if any.
  [[nodiscard]] static std::optional<int> bestOf(engine::Engine& engine,
                                                 const std::string& sceneName);
  /// The title the level's HUD shows for `sceneName`, when it is a custom level's (its own
  /// title, else its id) or a test play's (empty: the caller shows its word for it).
  [[nodiscard]] static std::optional<std::string> titleOf(engine::Engine& engine,
                                                          const std::string& sceneName);

  /// The custom level opened last and how its last run ended, for the run's report.
  struct Played {
    std::string id;
    std::string title;
    int world = 1;
    bool ended = false;
    int points = 0;
    int stars = 0;
    bool won = false;
  };
  [[nodiscard]] const std::optional<Played>& played() const { return played_; }

 private:
  void onTimeZero(int total, int different);

  engine::Engine& engine_;
  LevelFileCheck check_;
  std::optional<Played> played_;
  bool recorded_ = false;      // the run of the level opened last is kept
  bool testing_ = false;       // the scene "Test" loaded last is a test play
  std::string back_ = "Menu";  // where a test play leaves for
  engine::Connection timeZero_;
};

}  // namespace game
