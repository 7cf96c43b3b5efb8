#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Engine;
}

namespace game {

/// A custom level refused or not found: one line naming the file and the place.
class CustomLevelError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// A player's level as the "My levels" page lists it.
struct CustomLevel {
  std::string id;  ///< the game's own file name without ".json": "my-0007"
  std::filesystem::path file;
  std::string title;
  int world = 1;
  bool published = false;   ///< false: a draft (kept in "levels/index.json" with the publish
                            ///< verdict, not in the scene file)
  std::optional<int> best;  ///< best points, once played
  int stars = 0;            ///< best stars
};

/// The data folder's "levels/": each custom level a scene file the game names itself
/// ("my-0007.json"), written atomically under "levels/levels.lock"; records in
/// "levels/records.json"; never levels.xml or scores.json.
class CustomLevels {
 public:
  /// The scene name a custom level plays under: "My-my-0007".
  static constexpr const char* kScenePrefix = "My-";
  /// The scene name of a test play.
  static constexpr const char* kTestScene = "Test";
  /// The "My levels" page's scene, where a custom level's end panel and back keys go (the main
  /// menu while the game has no such scene).
  static constexpr const char* kMyLevelsScene = "MyLevels";
  /// Ids run from "my-0001" to "my-9999".
  static constexpr int kMostNumber = 9999;

  /// Whether `id` is one the game gives: "my-" and four digits, not 0000.
  [[nodiscard]] static bool validId(std::string_view id);

  static std::filesystem::path folderIn(const std::filesystem::path& dataDir);
  /// Every custom level, by id; damaged ones left out (and alone).
  static std::vector<CustomLevel> list(const std::filesystem::path& dataDir);
  /// Saves a level's scene text under `id` (empty: a new id); returns the id. Runs the scene
  /// check first (the game's SceneLoader on the text, with the shipped includes); throws
  /// CustomLevelError, one line naming the place, when it fails.
  static std::string save(engine::Engine& engine, const std::string& id,
                          const std::string& sceneText, bool published);
  /// The scene text of `id`; CustomLevelError when there is none or it cannot be read.
  static std::string read(const std::filesystem::path& dataDir, const std::string& id);
  static void remove(const std::filesystem::path& dataDir, const std::string& id);
  /// Import: checks a file (size, depth, no paths, no unknown fields, no links, the scene check)
  /// and copies it in under a new id.
  static std::string importFile(engine::Engine& engine, const std::filesystem::path& file);
  static void exportTo(const std::filesystem::path& dataDir, const std::string& id,
                       const std::filesystem::path& out);
  /// Where the platform hands files over itself (a browser), export downloads the level's file
  /// as "candybeam-<id>.json" and import uploads one: whether the platform does (elsewhere the
  /// command line's --export-level and --import-level do it, and these do nothing). The
  /// upload's outcome comes later, to `done`: the new id, or empty with the one line of why.
  static bool offerExport(engine::Engine& engine, const std::string& id);
  static bool askImport(engine::Engine& engine,
                        std::function<void(const std::string& id, const std::string& why)> done);
  /// Loads custom level `id` in the engine as scene "My-<id>", played like any level, its end
  /// kept in the records.
  static bool play(engine::Engine& engine, const std::string& id);
  /// Loads `sceneText` as a test play (scene "Test"): nothing is kept (no records, no replay, no
  /// statistics), and its end panel's buttons, its menu button and the back keys load scene
  /// `back` instead of the menu or a next level (the editor's scene).
  static bool testPlay(engine::Engine& engine, const std::string& sceneText,
                       const std::string& back);
  /// Marks `id` published with the check's figures (index.json), or back to a draft.
  static void setPublished(const std::filesystem::path& dataDir, const std::string& id,
                           bool published, int botWins, int humanWins);
};

}  // namespace game
