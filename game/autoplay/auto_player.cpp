#include "game/autoplay/auto_player.h"

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "game/replay/replay_director.h"

namespace game {

void AutoPlayer::lateUpdate(float) {
  engine::Input& in = engine_.input();
  // A replay started from a "Watch" button presses its own keys; the bot stands aside.
  if (const auto* director = ReplayDirector::find(engine_); director && director->active()) {
    pressed_ = false;
    return;
  }
  if (pressed_) {  // a tap: down one frame, up the next
    in.keyUp(engine::Key::Space);
    pressed_ = false;
    return;
  }
  if (sight_.readyCannon() && CannonSight::pays(sight_.blockAt(0))) {
    in.keyDown(engine::Key::Space);
    pressed_ = true;
  }
}

}  // namespace game
