/*
 * Asks the settings first and the gate second, so flashes shown while the option is off leave no
 * time in the gate.
 */
#include "game/access/flash_limit.h"

#include "engine/core/engine.h"
#include "game/progress/settings.h"

namespace game {

bool FlashGate::pass(float now) {
  // A refused flash leaves last_ alone: after one shown at 1.0, 1.2 is refused and 1.4 passes.
  if (last_ && now - *last_ < kMinGap) return false;
  last_ = now;
  return true;
}

bool FlashLimit::allow() {
  const auto* settings = engine_.module<Settings>();
  if (!settings || !settings->Values().play.limitFlashes) return true;
  return gate_.pass(engine_.time().unscaledTime);
}

bool FlashLimit::allow(engine::Engine& engine) {
  auto* limit = engine.module<FlashLimit>();
  return !limit || limit->allow();
}

}  // namespace game
