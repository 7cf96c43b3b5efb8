#pragma once

#include "engine/core/math.h"

namespace engine {

class Object;

/// Position, rotation and scale of an object, local to its parent. World values are worked out
/// through the parent chain; every change tells the engine, which keeps colliders in sync.
class Transform {
 public:
  explicit Transform(Object& owner) : owner_(owner) {}

  [[nodiscard]] const Vec3& localPosition() const { return localPosition_; }
  [[nodiscard]] const Quat& localRotation() const { return localRotation_; }
  [[nodiscard]] const Vec3& localScale() const { return localScale_; }
  void setLocalPosition(const Vec3& p);
  void setLocalRotation(const Quat& q);
  void setLocalScale(const Vec3& s);

  [[nodiscard]] Vec3 position() const;
  [[nodiscard]] Quat rotation() const;
  /// World scale, component by component (exact for the unrotated or uniformly scaled case).
  [[nodiscard]] Vec3 lossyScale() const;
  void setPosition(const Vec3& world);
  void setRotation(const Quat& world);

  /// World Euler angles in degrees, each in [0, 360).
  [[nodiscard]] Vec3 eulerAngles() const { return rotation().eulerAngles(); }
  /// Turns about the object's own axes by the given Euler angles (degrees).
  void rotate(const Vec3& eulerDegrees);

  /// Maps a point from this object's space into the world.
  [[nodiscard]] Vec3 transformPoint(const Vec3& local) const;
  /// Maps a world point into this object's space.
  [[nodiscard]] Vec3 inverseTransformPoint(const Vec3& world) const;

 private:
  void changed();
  Object& owner_;
  Vec3 localPosition_{};
  Quat localRotation_{};
  Vec3 localScale_{1, 1, 1};
};

}  // namespace engine
