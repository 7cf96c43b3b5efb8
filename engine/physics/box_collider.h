#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Physics;

/// A box that rays and sphere queries see. Size and center are in the object's own space: the
/// box scales with the object's lossyScale and turns with it.
class BoxCollider final : public Component {
 public:
  BoxCollider() = default;
  ~BoxCollider() override;

  Vec3 size{1, 1, 1};
  Vec3 center{0, 0, 0};

  /// Joins the engine's Physics module (none: the collider stays inert).
  void awake() override;
  /// Call after changing size or center in code; moves of the object are picked up on their own.
  void refresh();

 private:
  friend class Physics;
  Physics* physics_ = nullptr;  // set while registered
};

}  // namespace engine
