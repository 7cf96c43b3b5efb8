#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/scene.h"

namespace engine {

class AssetLibrary;
class ComponentRegistry;

/// Reads scene files (JSON) into checked scene data. A file is parsed (arrays and objects nest
/// at most 128 deep), its includes merged (each file at most once per scene) and its overrides
/// applied, then it is built once off-stage so every type, field, reference and asset is known
/// good before the running scene is touched. Errors are SceneError with the file, the object
/// and the field, file text in them escaped.
///
///   { "include": ["level_common"],
///     "templates": [ OBJECT, ... ],
///     "objects":   [ OBJECT, ... ],
///     "overrides": [ { "object": "Cannon", "component": "RotateCannon",
///                      "fields": { "LevelTime": 60 } } ] }
///   OBJECT = { "name": "Cannon", "tag": "Candy", "active": true, "position": [x, y, z],
///              "rotation": [ex, ey, ez], "scale": [x, y, z],
///              "components": [ { "type": "Cube", "AddPoints": 10, ... } ],
///              "children": [ OBJECT, ... ] }
class SceneLoader {
 public:
  /// A scene file is refused past this size. The levels take about 450 bytes a block, so this
  /// holds a scene of 50,000 blocks more than twice over; /dev/zero or a growing file stops here.
  static constexpr std::size_t kMostFileBytes = std::size_t{64} << 20;

  SceneLoader(const ComponentRegistry& registry, AssetLibrary& assets,
              std::filesystem::path scenesDir);

  /// The scene of that name: scenesDir/NAME.json.
  [[nodiscard]] std::unique_ptr<SceneData> read(const std::string& name) const;
  /// Any scene file.
  [[nodiscard]] std::unique_ptr<SceneData> readFile(const std::filesystem::path& file) const;
  /// A scene given as text; `label` stands for the file name in messages.
  [[nodiscard]] std::unique_ptr<SceneData> readText(std::string_view json,
                                                    const std::string& label) const;
  /// For Engine::setSceneSource.
  [[nodiscard]] SceneSource source() const;

 private:
  /// `self`: the file the text came from, if any (it may not include itself).
  [[nodiscard]] std::unique_ptr<SceneData> readGuarded(std::string_view json,
                                                       const std::string& label,
                                                       const std::filesystem::path& self) const;
  [[nodiscard]] std::unique_ptr<SceneData> readChecked(std::string_view json,
                                                       const std::string& label,
                                                       const std::filesystem::path& self) const;
  const ComponentRegistry& registry_;
  AssetLibrary& assets_;
  std::filesystem::path scenesDir_;
};

}  // namespace engine
