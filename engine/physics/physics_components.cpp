/*
 * Binds the registry's string names to BoxCollider's member pointers, so renaming a member leaves
 * those strings as they are.
 */
#include "engine/physics/physics_components.h"

#include "engine/assets/registry.h"
#include "engine/physics/box_collider.h"

namespace engine {

void registerPhysicsComponents(ComponentRegistry& r) {
  r.add<BoxCollider>("BoxCollider")
      .field("size", &BoxCollider::size)
      .field("center", &BoxCollider::center);
}

}  // namespace engine
