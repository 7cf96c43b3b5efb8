#pragma once

#include <string>
#include <vector>

namespace engine {
class ComponentRegistry;
}

namespace game {

/// The one table of every game behaviour that scene files may name.
void registerGameComponents(engine::ComponentRegistry& registry);

/// Scene index 0 is "Menu", index N is "LevelN".
inline constexpr int kLevelCount = 45;
[[nodiscard]] std::vector<std::string> sceneList();

/// Puts every cross-scene static of the game back to its first value (a fresh run, tests).
void resetGameStatics();

}  // namespace game
