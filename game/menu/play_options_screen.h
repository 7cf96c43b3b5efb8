#pragma once

namespace engine {
class Engine;
class Gui;
}  // namespace engine

namespace game {

struct SettingsScreenLook;

/// What the "Play it your way" screen keeps from pass to pass: the page on show. The caller's,
/// so it lives as long as the screen does.
struct PlayOptionsScreenState {
  int page = 0;  ///< 0: the switch and timing, 1: sight and sound
};

/// The touch menu's "Play it your way" over a 1920 by 1080 area from the current GUI origin, in
/// the settings screen's looks: the title and the page's name, the rows of PlayOptionsModel's
/// page one under the other (the name at the left; "−" value "+", the toggle's "On" or "Off",
/// "<" choice ">" at the right), and at the foot the way to the other page and the back button.
/// A press does the row's action, in effect and stored at the end of the pass. Returns true
/// when the back button was pressed. The settings and the words are `engine`'s.
bool drawPlayOptionsScreen(engine::Gui& gui, engine::Engine& engine, const SettingsScreenLook& look,
                           PlayOptionsScreenState& state);

}  // namespace game
