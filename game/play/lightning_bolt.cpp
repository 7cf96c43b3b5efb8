/*
 * Keeps a two-point line stretched between its own object and the target. awake() must find the
 * line renderer before SetParticles() or update() can place the ends.
 */
#include "game/play/lightning_bolt.h"

#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/render/line_renderer.h"

namespace game {

void LightningBolt::awake() { lr = object().getComponent<engine::LineRenderer>(); }

void LightningBolt::placeEnds() {
  if (!lr) throw std::runtime_error("LightningBolt on '" + object().name() + "' has no line");
  lr->setPosition(0, object().transform().position());
  engine::Object* t = target.get();
  if (!t) throw std::runtime_error("LightningBolt on '" + object().name() + "' has no target");
  lr->setPosition(1, t->transform().position());
}

void LightningBolt::SetParticles() {
  engine::guarded(log(), engine::GuardLog::Exception, [&] {
    placeEnds();
    // Set only after the ends have been placed: a missing line or target throws first and does not
    // switch the following on.
    enableLaser = true;
  });
}

void LightningBolt::update() {
  if (!enableLaser) return;
  engine::guarded(log(), engine::GuardLog::Exception, [&] { placeEnds(); });
}

}  // namespace game
