#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine {
class SceneLoader;
class SceneData;
}  // namespace engine

namespace game {

/// What a custom level's file says about itself.
struct LevelFileShape {
  std::string title;  ///< the scene's "comment"
  int world = 1;      ///< from its include/worldN
  int blocks = 0;     ///< blocks tagged Candy or CandyEnemy, children too
};

/// The checks a custom level's scene text passes before the game keeps, lists or plays it. A
/// file from elsewhere may be crafted, so it is held to the shipped levels' form: at most
/// kMostFileBytes, JSON nesting within the game's limit, only the keys a level has, the shared
/// parts as its only includes, only the cannon's clock and target and the stars overridden,
/// only the components blocks are made of, asset names that are plain names (a name with a
/// path would reach outside the assets), blocks on the field, at least one sweet and at most
/// kMostBlocks. Then the game's own loader builds it off-stage, as it does the shipped levels.
/// Each refusal is a CustomLevelError "LABEL: PLACE: why" in one line.
class LevelFileCheck {
 public:
  static constexpr std::size_t kMostFileBytes = std::size_t{256} << 10;
  static constexpr int kMostBlocks = 120;

  /// `scenesDir`: the shipped scenes, whose shared parts' object names a level may not take.
  LevelFileCheck(const engine::SceneLoader& loader, std::filesystem::path scenesDir);

  /// Every check, the loader's included.
  LevelFileShape check(std::string_view text, const std::string& label) const;
  /// Every check, and the scene as the loader built it, ready to be loaded.
  [[nodiscard]] std::unique_ptr<engine::SceneData> load(std::string_view text,
                                                        const std::string& label) const;
  /// The checks of the file's form alone (no loader, no asset): enough to list a level.
  [[nodiscard]] static LevelFileShape shape(std::string_view text, const std::string& label);

 private:
  void checkNames(std::string_view text, const std::string& label) const;
  const engine::SceneLoader& loader_;
  std::filesystem::path scenesDir_;
};

}  // namespace game
