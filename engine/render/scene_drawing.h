#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/module.h"

namespace engine {

class AssetLibrary;
class Component;
class Engine;
class Log;
class Object;
class Texture;

/// Draws the scene through the main camera: the sprites, lines and text labels of active
/// objects, in `order`, then sprites below lines below labels, then creation order. The camera's
/// background fills the rest. Its frame is drawn by a renderer (see Frame); without a camera it
/// draws nothing of the world.
class SceneDrawing final : public Module {
 public:
  /// Angles a picture is turned at where the renderer turns them in steps, per degree.
  static constexpr float kSoftwareAngleSteps = 4;

  SceneDrawing(Engine& engine, AssetLibrary& assets);
  SceneDrawing(const SceneDrawing&) = delete;
  SceneDrawing& operator=(const SceneDrawing&) = delete;
  ~SceneDrawing() override;

  /// Drawing that sets the scene's things apart from their backdrop, for eyes that need it;
  /// nothing of it until asked for.
  struct Emphasis {
    /// Laid over the whole output between the items of an order below `shadeFromOrder` (the
    /// backdrop and its scenery) and the rest; alpha 0: no layer.
    Color shade{0, 0, 0, 0};
    int shadeFromOrder = 0;
    /// The sprites of objects with one of these tags are drawn over their own shape in one
    /// colour, moved outwards in eight directions by `outerGrow` world units (in `outer`) and
    /// then by `innerGrow` (in `inner`), scaled with the sprite: an outline of two colours that
    /// follows the picture.
    std::vector<std::string> outlineTags;
    Color outer{1, 1, 1, 1};
    Color inner{0, 0, 0, 1};
    float outerGrow = 0.1f;
    float innerGrow = 0.05f;
    friend bool operator==(const Emphasis&, const Emphasis&) = default;
  };
  void setEmphasis(Emphasis emphasis) { emphasis_ = std::move(emphasis); }
  [[nodiscard]] const Emphasis& emphasis() const { return emphasis_; }

  void drawWorld(Frame& frame) override;

  /// Its own complaints (a missing picture, once per name): standard error unless told
  /// otherwise. Not the game's log, which is the game's output.
  [[nodiscard]] Log& diagnostics() { return *diagnostics_; }

 private:
  struct Item {
    int order = 0;
    int layer = 0;  // sprites 0, lines 1, labels 2
    std::size_t index = 0;  // in the scene's order
    Object* object = nullptr;
    Component* component = nullptr;
  };
  [[nodiscard]] const std::shared_ptr<const Texture>& picture(const std::string& art);
  /// The picture's shape, all in white: tinted, it draws the shape in any colour.
  [[nodiscard]] const std::shared_ptr<const Texture>& silhouette(
      const std::shared_ptr<const Texture>& picture);
  [[nodiscard]] bool outlined(const Object& object) const;

  Engine& engine_;
  AssetLibrary& assets_;
  std::shared_ptr<Log> diagnostics_;
  std::unordered_map<std::string, std::shared_ptr<const Texture>> art_;  // null: failed, logged
  std::vector<Item> items_;                                              // reused every frame
  std::unordered_map<std::string, std::shared_ptr<const Texture>> silhouettes_;
  Emphasis emphasis_;
};

}  // namespace engine
