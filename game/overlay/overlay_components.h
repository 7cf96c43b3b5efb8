#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

/// Registers the level overlay's behaviours (loading fade, countdown, score display, pause
/// controls) and the reward effects with their authored fields.
void registerOverlayComponents(engine::ComponentRegistry& registry);

}  // namespace game
