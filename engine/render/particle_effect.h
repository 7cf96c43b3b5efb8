#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

/// A burst of particles from its object when it wakes: `count` sparks flying out at up to
/// `speed` units a second, shrinking and fading over `lifetime` seconds of game time.
class ParticleEffect final : public Component {
 public:
  int count = 24;
  float speed = 3;
  float lifetime = 0.8f;
  float size = 0.2f;
  float gravity = 0;
  Color color{1, 0.8f, 0.3f, 1};
  Color endColor{1, 0.3f, 0.1f, 0};
  /// Keeps emitting `count` a second instead of one burst.
  bool looping = false;

  /// Hands the effect to the engine's particle system, if it has one (no renderer, no sparks).
  void awake() override;
};

}  // namespace engine
