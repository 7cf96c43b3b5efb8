#pragma once

namespace engine {

class ComponentRegistry;

/// Adds Camera, Sprite, LineRenderer, TextLabel, Animator and ParticleEffect to the registry.
void registerRenderComponents(ComponentRegistry& registry);

}  // namespace engine
