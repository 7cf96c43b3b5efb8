/*
 * Draws a blue wire sphere at the object's position when the engine has a debug-draw module.
 */
#include "game/play/path_point.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/render/debug_draw.h"

namespace game {

void PathPoint::debugDraw() {
  if (auto* d = engine().module<engine::DebugDraw>())
    d->wireSphere(object().transform().position(), kMarkerRadius, {0, 0, 1, 1});
}

}  // namespace game
