#pragma once

namespace engine {

class ComponentRegistry;

/// Adds BoxCollider (fields "size", "center") to the registry.
void registerPhysicsComponents(ComponentRegistry& registry);

}  // namespace engine
