#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/core/module.h"

namespace engine {

class Engine;

/// The engine's debug view: editor-style markers collected from the behaviours' debug-draw
/// hooks each frame. The running game draws none of it unless the view is switched on.
class DebugDraw final : public Module {
 public:
  explicit DebugDraw(Engine& engine) : engine_(engine) {}

  struct WireSphere {
    Vec3 center;
    float radius;
    Color color;
  };

  void wireSphere(const Vec3& center, float radius, const Color& color) {
    spheres_.push_back({center, radius, color});
  }
  [[nodiscard]] const std::vector<WireSphere>& spheres() const { return spheres_; }
  void clear() { spheres_.clear(); }
  /// A new frame's markers replace the last frame's (the hooks run after this).
  void lateUpdate(float) override { clear(); }
  /// The markers as thin outlines, while the debug view is on.
  void drawWorld(Frame& frame) override;

 private:
  Engine& engine_;
  std::vector<WireSphere> spheres_;
};

}  // namespace engine
