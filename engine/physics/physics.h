#pragma once

#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/module.h"

namespace engine {

class BoxCollider;
class Engine;
class Object;

struct RayHit {
  Object* object = nullptr;
  BoxCollider* collider = nullptr;
  Vec3 point;
  float distance = 0;
};

/// The engine's colliders and the two queries over them, on Bullet's collision world.
/// Colliders follow their objects' transforms: after every physics step and, lazily, before
/// every query, so a query always sees where things are now; a new collider joins the world
/// the same way, and a scene's worth at once as one batch. Colliders whose object is
/// inactive, being destroyed, or scaled to zero on some axis are not seen.
class Physics final : public Module {
 public:
  explicit Physics(Engine& engine);
  Physics(const Physics&) = delete;
  Physics& operator=(const Physics&) = delete;
  ~Physics() override;

  /// The first collider along the ray (direction need not be unit length). As in Bullet, a ray
  /// that starts inside a box does not hit that box. Equally near boxes go to the older one.
  [[nodiscard]] std::optional<RayHit> raycast(
      Vec3 origin, Vec3 direction, float maxDistance = std::numeric_limits<float>::infinity());
  /// Every collider touching the sphere, once each, in the order the colliders joined.
  [[nodiscard]] std::vector<BoxCollider*> overlapSphere(Vec3 center, float radius);

  void afterPhysicsStep() override;
  void onObjectDestroyed(Object& object) override;

 private:
  friend class BoxCollider;
  struct Impl;

  void add(BoxCollider& collider);
  void remove(BoxCollider& collider);
  void refresh(BoxCollider& collider);
  void sync();

  Engine& engine_;
  std::unique_ptr<Impl> impl_;
  std::vector<Object*> moved_;  // the objects each sync places, its room kept
};

}  // namespace engine
