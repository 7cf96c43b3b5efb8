#pragma once

namespace engine {
class ComponentRegistry;
}  // namespace engine

namespace game {

/// The behaviours of the "My levels" page, the editor and the panel menu's way to them.
void registerEditorComponents(engine::ComponentRegistry& registry);

}  // namespace game
