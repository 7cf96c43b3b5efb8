#pragma once

#include "engine/core/component.h"

namespace game {

/// Slides a decorative object 5 units along x and back, forever.
class MoveLoop final : public engine::Behaviour {
 public:
  static constexpr float kDistance = 5;
  bool RunMove = false;
  void start() override;
};

}  // namespace game
