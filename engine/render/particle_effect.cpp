/*
 * Registers a waking effect with the particle system, which spawns its sparks.
 */
#include "engine/render/particle_effect.h"

#include "engine/core/engine.h"
#include "engine/render/particle_system.h"

namespace engine {

void ParticleEffect::awake() {
  if (auto* system = engine().module<ParticleSystem>()) system->watch(*this);
}

}  // namespace engine
