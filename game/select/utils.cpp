/*
 * Asks the current engine's platform, its callback before its stored flag; without an engine,
 * false.
 */
#include "game/select/utils.h"

#include "engine/core/engine.h"

namespace game {

bool Utils::IsAndroidTv() {
  engine::Engine* e = engine::Engine::current();
  if (!e) return false;
  const engine::PlatformInfo& p = e->platform();
  return p.askTelevision ? p.askTelevision() : p.television;
}

}  // namespace game
