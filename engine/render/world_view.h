#pragma once

#include <optional>

#include "engine/core/math.h"

namespace engine {

class Engine;

/// How the main camera maps the world onto an output: x right and y up in the world, x right
/// and y down in output pixels. The scene's 16:9 box fits the whole output (see Camera).
struct WorldView {
  float cx = 0, cy = 0;            ///< camera position in the world
  float ppu = 1;                   ///< pixels per world unit
  float centreX = 0, centreY = 0;  ///< where the camera looks, in output pixels
  float outputW = 0, outputH = 0;  ///< the whole output in pixels

  /// The view of the main camera on an output of that size; none without a camera to look
  /// through.
  [[nodiscard]] static std::optional<WorldView> of(Engine& engine, int width, int height);

  [[nodiscard]] Vec2 toScreen(const Vec3& p) const {
    return {centreX + (p.x - cx) * ppu, centreY - (p.y - cy) * ppu};
  }
  /// Whether a circle of that radius (pixels) around p touches the output.
  [[nodiscard]] bool visible(Vec2 p, float radius) const {
    return p.x + radius >= 0 && p.x - radius <= outputW && p.y + radius >= 0 &&
           p.y - radius <= outputH;
  }
};

}  // namespace engine
