/*
 * Stores local values only and works out world values by recursing up the parents on each call, so
 * nothing cached can go stale. World setters convert into the parent's space and finish in the
 * local setters, which report every write to the engine.
 */
#include "engine/core/transform.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"

namespace engine {

void Transform::setLocalPosition(const Vec3& p) {
  localPosition_ = p;
  changed();
}
void Transform::setLocalRotation(const Quat& q) {
  // Kept at unit length because conjugate() stands in for the inverse elsewhere.
  localRotation_ = q.normalized();
  changed();
}
void Transform::setLocalScale(const Vec3& s) {
  localScale_ = s;
  changed();
}

Vec3 Transform::position() const {
  const Object* p = owner_.parent();
  return p ? p->transform().transformPoint(localPosition_) : localPosition_;
}

Quat Transform::rotation() const {
  const Object* p = owner_.parent();
  return p ? (p->transform().rotation() * localRotation_).normalized() : localRotation_;
}

Vec3 Transform::lossyScale() const {
  const Object* p = owner_.parent();
  return p ? p->transform().lossyScale().scaled(localScale_) : localScale_;
}

Vec3 Transform::transformPoint(const Vec3& local) const {
  // Scale, then rotate, then move: unrotated at x 10 with scale 2, local x 1 lands at 12.
  return position() + rotation().rotate(local.scaled(lossyScale()));
}

Vec3 Transform::inverseTransformPoint(const Vec3& world) const {
  const Vec3 s = lossyScale();
  const Vec3 r = rotation().conjugate().rotate(world - position());
  // A zero scale cannot be undone, so that axis gives 0 instead of dividing by zero.
  return {s.x != 0 ? r.x / s.x : 0, s.y != 0 ? r.y / s.y : 0, s.z != 0 ? r.z / s.z : 0};
}

void Transform::setPosition(const Vec3& world) {
  const Object* p = owner_.parent();
  setLocalPosition(p ? p->transform().inverseTransformPoint(world) : world);
}

void Transform::setRotation(const Quat& world) {
  const Object* p = owner_.parent();
  setLocalRotation(p ? p->transform().rotation().conjugate() * world : world);
}

void Transform::rotate(const Vec3& eulerDegrees) {
  // Multiplied on the right, the turn is about the object's own axes; on the left it would use the
  // parent's.
  setLocalRotation(localRotation_ * Quat::euler(eulerDegrees));
}

void Transform::changed() { owner_.engine().markMoved(owner_); }

}  // namespace engine
