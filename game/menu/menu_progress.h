#pragma once

namespace engine {
class Engine;
}

namespace game {

/// What both main menus do with the progress when they start: load it (the level scores are
/// `engine`'s); a stored level of 0 or less becomes level 1 and is saved. Returns the highest
/// level the player may start.
int loadProgressForMenu(engine::Engine& engine);

}  // namespace game
