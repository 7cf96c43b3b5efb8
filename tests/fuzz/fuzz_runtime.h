#pragma once

#include "engine/platform/runtime.h"
#include "game/game_setup.h"

namespace fuzzing {

/// One headless runtime for the whole fuzzing process, over the shipped assets, with the game's
/// components registered: the loader the shipped scenes and the players' levels go through.
inline engine::Runtime& gameRuntime() {
  static engine::Runtime rt([] {
    engine::RuntimeOptions o;
    o.assetDir = CANDYBEAM_ASSET_DIR;
    return o;
  }());
  static const bool registered = [] {
    game::registerGameComponents(rt.registry());
    return true;
  }();
  (void)registered;
  return rt;
}

}  // namespace fuzzing
