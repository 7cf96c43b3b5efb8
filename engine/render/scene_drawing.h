#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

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

  Engine& engine_;
  AssetLibrary& assets_;
  std::shared_ptr<Log> diagnostics_;
  std::unordered_map<std::string, std::shared_ptr<const Texture>> art_;  // null: failed, logged
  std::vector<Item> items_;                                              // reused every frame
};

}  // namespace engine
