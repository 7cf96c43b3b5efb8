#pragma once

namespace engine {
class Engine;
class Gui;
}  // namespace engine

namespace game {

class ControlsRebind;
struct SettingsScreenLook;

/// The touch menu's controls over a 1920 by 1080 area from the current GUI origin, in the
/// settings screen's looks: ControlsModel's actions in rows and devices in columns, each slot a
/// button showing its key; a press listens for the slot's new key (`rebind` keeps what goes on
/// and is the caller's, so the screen's state lives as long as the screen). Under them the
/// model's message and "Reset to defaults". Returns true when the back button was pressed. The
/// input, the settings and the words are `engine`'s.
bool drawControlsScreen(engine::Gui& gui, engine::Engine& engine, const SettingsScreenLook& look,
                        ControlsRebind& rebind);

}  // namespace game
