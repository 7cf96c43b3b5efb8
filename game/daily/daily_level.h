#pragma once

namespace engine {
class Engine;
}  // namespace engine

namespace game {

/// Loads today's daily level in `engine` when it is ready; false (and nothing loads) while it is
/// still being made or checked.
bool openDailyLevel(engine::Engine& engine);

/// Whether today's daily level can be opened now.
bool dailyLevelReady(engine::Engine& engine);

}  // namespace game
