#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class LineRenderer;
}

namespace game {

/// The cannon's beam: a straight line from the beam object to `target`, kept on its ends every
/// frame once `SetParticles` has run.
class LightningBolt final : public engine::Behaviour {
 public:
  /// Far end of the beam; the cannon moves it.
  engine::ObjectRef target;

  /// Puts the line's ends on the beam object and the target, and starts following them.
  void SetParticles();

  void awake() override;
  void update() override;

 private:
  void placeEnds();
  engine::LineRenderer* lr = nullptr;
  bool enableLaser = false;
};

}  // namespace game
