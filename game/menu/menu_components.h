#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

/// Adds the immediate-mode main menu ("Menu") and its authored fields to the registry.
void registerMenuComponents(engine::ComponentRegistry& r);

}  // namespace game
