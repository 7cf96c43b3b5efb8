#pragma once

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
enum class SettingsScreenPress { none, back, controls };

/// The touch menu's settings over a 1920 by 1080 area from the current GUI origin: effects and
/// music volume in steps of a tenth, fullscreen and reduce motion on or off, the language (the
/// system's or one by name) with "<" and ">", and the way to the controls screen. A press
/// changes the setting at once (Settings::Change applies and stores it). The settings and the
/// words are `engine`'s.
SettingsScreenPress drawSettingsScreen(engine::Gui& gui, engine::Engine& engine,
                                       const SettingsScreenLook& look);

/// A volume one step up (`steps` 1) or down (-1), on the tenths and within 0..1.
[[nodiscard]] float steppedVolume(float volume, int steps);

}  // namespace game
