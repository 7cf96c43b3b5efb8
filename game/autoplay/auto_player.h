#pragma once

#include "engine/core/module.h"
#include "game/autoplay/cannon_sight.h"

namespace engine {
class Engine;
}

namespace game {

/// The bot behind --autoplay: in a level it watches where the cannon points and fires whenever
/// the beam would catch a block that pays (sweets, clocks, gifts), never a bomb or a sour one.
/// It presses the space key like a player, so the game runs exactly as it would for one.
class AutoPlayer final : public engine::Module {
 public:
  explicit AutoPlayer(engine::Engine& engine) : engine_(engine), sight_(engine) {}
  void lateUpdate(float scaledDelta) override;

 private:
  engine::Engine& engine_;
  CannonSight sight_;
  bool pressed_ = false;
};

}  // namespace game
