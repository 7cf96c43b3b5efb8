#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

/// Registers the panel menu (Menu2), the level grid (LevelsButtons, ButtonLevel), key
/// navigation (ArrowDetect) and the small EnableButton and GoToMenu, with their authored fields
/// and the methods buttons bind to.
void registerSelectComponents(engine::ComponentRegistry& registry);

}  // namespace game
