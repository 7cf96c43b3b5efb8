/*
 * Starts an endless back-and-forth tween from wherever the object stands, so one at x = 2 slides
 * between 2 and 7; without RunMove or a tween module it stays still.
 */
#include "game/play/move_loop.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/tween/tweens.h"

namespace game {

void MoveLoop::start() {
  if (!RunMove) return;
  auto* tweens = engine().module<engine::Tweens>();
  if (!tweens) return;
  const engine::Vec3 p = object().transform().position();
  engine::TweenOptions opts;
  opts.time = 1;
  opts.delay = 1;
  opts.ease = engine::Ease::EaseInOutQuad;
  opts.loop = engine::LoopType::PingPong;
  tweens->moveTo(object(), {p.x + kDistance, p.y, p.z}, opts);
}

}  // namespace game
