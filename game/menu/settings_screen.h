#pragma once

#include <optional>

#include "game/screens/settings_model.h"

namespace engine {
class Engine;
class Gui;
struct GuiStyle;
}  // namespace engine

namespace game {

/// The looks the touch menu's settings screen draws with, all authored in the menu scene.
struct SettingsScreenLook {
  const engine::GuiStyle& card;  ///< the card behind the rows (the tutorial's)
  const engine::GuiStyle& step;  ///< the round buttons: "−", "+", "On" and "Off"
  const engine::GuiStyle& back;
};

/// Which of the settings screen's ways out was pressed.
enum class SettingsScreenPress { none, back, controls, playOptions };

/// The touch menu's settings over a 1920 by 1080 area from the current GUI origin: the rows of
/// SettingsModel one under the other, each with its name at the left and at the right, by its
/// kind, "−" value "+", the switch's "On" or "Off", "<" choice ">", or the arrow to the
/// controls or the "Play it your way" screen. A press does the row's action, in effect and
/// stored at the end of the pass. When `focus` holds a row (a screen that row opened has just
/// closed), that row's first button takes the keys' highlight in the next repaint, and `focus`
/// is emptied. The settings and the words are `engine`'s.
SettingsScreenPress drawSettingsScreen(engine::Gui& gui, engine::Engine& engine,
                                       const SettingsScreenLook& look,
                                       std::optional<Setting>* focus = nullptr);

}  // namespace game
