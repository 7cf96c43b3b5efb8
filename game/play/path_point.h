#pragma once

#include "engine/core/component.h"

namespace game {

/// Marks a point in the editor's view; does nothing while the game runs.
class PathPoint final : public engine::Behaviour {
 public:
  static constexpr float kMarkerRadius = 0.25f;
  void debugDraw() override;
};

}  // namespace game
