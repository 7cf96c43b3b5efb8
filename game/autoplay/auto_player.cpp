/*
 * Plays by tapping the space key whenever a ray from the cannon's muzzle meets a block that pays.
 * A tap spans two calls of lateUpdate: one asks worthFiring and presses, the next only lets go, so
 * no shot is considered in that frame.
 */
#include "game/autoplay/auto_player.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "game/play/cube.h"
#include "game/play/rotate_cannon.h"

namespace game {

bool AutoPlayer::worthFiring() {
  engine::Object* cannonObject = cannon_.get();
  // The scan over the objects runs only while the handle is empty, at first or once the cannon is
  // gone. If several objects carry a cannon, the last one found is kept.
  if (!cannonObject) {
    for (const auto& o : engine_.objects())
      if (o->getComponent<RotateCannon>()) cannon_ = o.get();
    cannonObject = cannon_.get();
    if (!cannonObject) return false;
  }
  auto* cannon = cannonObject->getComponent<RotateCannon>();
  const RotateCannon::State s = cannon->state();
  if (!s.allowStartGame || !s.allowRotate || s.isFindedObject) return false;
  engine::Object* muzzle = cannon->StartTransform.get();
  engine::Object* end = cannon->EndTransform.get();
  auto* physics = engine_.module<engine::Physics>();
  if (!muzzle || !end || !physics) return false;
  const engine::Vec3 from = muzzle->transform().position();
  const auto hit = physics->raycast(from, end->transform().position() - from, 1e5f);
  if (!hit || !hit->object->compareTag("Candy")) return false;
  const Cube* cube = hit->object->getComponent<Cube>();
  if (!cube || cube->Weights <= 0) return false;
  switch (cube->Candy) {
    case Cube::CandyType::score: return cube->AddPoints > 0;
    case Cube::CandyType::time:
    case Cube::CandyType::bonus: return true;
    default: return false;  // bombs only cost time
  }
}

void AutoPlayer::lateUpdate(float) {
  engine::Input& in = engine_.input();
  if (pressed_) {  // a tap: down one frame, up the next
    // Letting go does not depend on worthFiring, so the key comes up even if the cannon has
    // vanished since the press.
    in.keyUp(engine::Key::Space);
    pressed_ = false;
    return;
  }
  if (worthFiring()) {
    in.keyDown(engine::Key::Space);
    pressed_ = true;
  }
}

}  // namespace game
