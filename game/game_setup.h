#pragma once

#include <string>
#include <vector>

namespace engine {
class ComponentRegistry;
class Engine;
}  // namespace engine

namespace game {

/// The one table of every game behaviour that scene files may name.
void registerGameComponents(engine::ComponentRegistry& registry);

/// Adds the game's services to `engine`, each a module without hooks that its callers find
/// through the engine: the language (English until Language::Setup), the settings (the defaults
/// until Settings::Load) and the level scores (none until LevelScores::LoadScores). They speak
/// through the engine's string table, which engine::Runtime adds.
void addGameServices(engine::Engine& engine);

/// Scene index 0 is "Menu", index N is "LevelN"; after the levels "MyLevels" and "Editor".
inline constexpr int kLevelCount = 45;
[[nodiscard]] std::vector<std::string> sceneList();

/// Puts every cross-scene static of the game back to its first value (a fresh run, tests). The
/// services of addGameServices are not statics: a fresh engine has fresh ones.
void resetGameStatics();

}  // namespace game
