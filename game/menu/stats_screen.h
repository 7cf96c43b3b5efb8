#pragma once

namespace engine {
class Gui;
}

namespace game {

class StatsModel;
struct SettingsScreenLook;

/// The touch menu's statistics over a 1920 by 1080 area from the current GUI origin: the title,
/// then the rows of StatsModel one under the other on the settings' card, each with its name at
/// the left and its value at the right, and the back button where the settings have theirs.
/// Returns whether the back button was pressed.
bool drawStatsScreen(engine::Gui& gui, const StatsModel& model, const SettingsScreenLook& look);

}  // namespace game
