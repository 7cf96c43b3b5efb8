/*
 * Keeps registration tied to lifetime: awake joins at most once while physics_ is set, and when it
 * is null refresh and destruction do nothing.
 */
#include "engine/physics/box_collider.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/physics/physics.h"

namespace engine {

BoxCollider::~BoxCollider() {
  if (physics_) physics_->remove(*this);
}

void BoxCollider::awake() {
  if (physics_) return;
  if (auto* p = engine().module<Physics>()) p->add(*this);
}

void BoxCollider::refresh() {
  if (physics_) physics_->refresh(*this);
}

}  // namespace engine
