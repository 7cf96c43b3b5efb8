/*
 * Finds the level's cannon and tells by raycast which object its beam would meet. readyCannon
 * looks the cannon up and keeps it in cannon_, which angle and blockAt only read, so it has to run
 * first: until it has found one they give 0 and null.
 */
#include "game/autoplay/cannon_sight.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/physics/physics.h"
#include "game/play/cube.h"
#include "game/play/rotate_cannon.h"

namespace game {

RotateCannon* CannonSight::readyCannon() {
  // The objects are searched only while the kept reference yields null, so later calls cost no
  // search.
  if (!cannon_.get()) {
    for (const auto& o : engine_.objects())
      if (o->getComponent<RotateCannon>()) cannon_ = o.get();
  }
  engine::Object* object = cannon_.get();
  if (!object) return nullptr;
  auto* cannon = object->getComponent<RotateCannon>();
  const RotateCannon::State s = cannon->state();
  if (!s.allowStartGame || !s.allowRotate || s.isFindedObject) return nullptr;
  return cannon;
}

float CannonSight::angle() const {
  const engine::Object* object = cannon_.get();
  return object ? object->transform().localRotation().eulerAngles().z : 0.0f;
}

engine::Object* CannonSight::blockAt(float turnDegrees) const {
  engine::Object* object = cannon_.get();
  if (!object) return nullptr;
  const auto* cannon = object->getComponent<RotateCannon>();
  engine::Object* muzzle = cannon->StartTransform.get();
  engine::Object* end = cannon->EndTransform.get();
  auto* physics = engine_.module<engine::Physics>();
  if (!muzzle || !end || !physics) return nullptr;
  // The muzzle and the end point turn with the barrel about the cannon's own position.
  const engine::Vec3 pivot = object->transform().position();
  const engine::Quat turn = engine::Quat::axisAngle({0, 0, 1}, turnDegrees);
  // Only the offset from the pivot is turned, then the pivot is added back: with the pivot at (2,
  // 0) and the muzzle at (3, 0), a turn of 90 degrees gives (2, 1).
  const engine::Vec3 from = pivot + turn.rotate(muzzle->transform().position() - pivot);
  const engine::Vec3 to = pivot + turn.rotate(end->transform().position() - pivot);
  // The end point serves for the direction; the reach passed is 1e5, not the distance between the
  // two points.
  const auto hit = physics->raycast(from, to - from, 1e5f);
  return hit ? hit->object : nullptr;
}

bool CannonSight::pays(const engine::Object* block) {
  if (!block || !block->compareTag("Candy")) return false;
  const Cube* cube = block->getComponent<Cube>();
  // Checked before the kind, so a weight of zero or less rules out clocks and gifts as well as
  // sweets.
  if (!cube || cube->Weights <= 0) return false;
  switch (cube->Candy) {
    case Cube::CandyType::score:
      // A score block that adds nothing or takes points away is not worth a shot.
      return cube->AddPoints > 0;
    case Cube::CandyType::time:
    case Cube::CandyType::bonus:
      return true;
    default:
      return false;  // bombs only cost time
  }
}

}  // namespace game
