#include "game/autoplay/auto_player.h"

#include "engine/core/engine.h"
#include "engine/input/input.h"

namespace game {

void AutoPlayer::lateUpdate(float) {
  engine::Input& in = engine_.input();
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
