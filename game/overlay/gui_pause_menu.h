#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/gui/gui_navigation.h"
#include "engine/gui/style.h"
#include "game/menu/controls_rebind.h"
#include "game/menu/play_options_screen.h"
#include "game/overlay/auto_resize.h"
#include "game/screens/settings_model.h"

namespace engine {
class Texture;
struct GuiSkin;
}  // namespace engine

namespace game {

/// The buttons of the pause screen, a row under the "Pause" text: "Resume" presses the pause
/// button and "Menu" the menu button, exactly as clicks on those would. While the screen shows
/// it holds the keys, which are its own, since a paused level still fires on "Submit" and
/// leaves on Left Arrow: the highlight starts on the first button, the mapping's axes
/// "PauseHorizontal" (the Horizontal axis without Left Arrow) and "Vertical" move it (up and
/// down step through the row), its
/// button "PauseSelect" presses it, and the pause key resumes as always. Follows
/// GuiPauseButton::IsPause one frame late, like the text. Drawn on a television too. "Settings"
/// opens the settings screen over the paused level; its back button comes back to the row.
class GuiPauseMenu final : public engine::Behaviour {
 public:
  /// One button of the row, left to right.
  struct Entry {
    std::string_view key;      ///< its GUI id, stable whatever its caption
    std::string_view caption;  ///< the text under it
    std::shared_ptr<const engine::Texture> picture;
    void (*press)();  ///< null: the entry opens the settings screen
  };

  /// The input mapping's axes and button that drive the highlight.
  static constexpr const char* kHorizontalAxis = "PauseHorizontal";
  static constexpr const char* kVerticalAxis = "Vertical";
  static constexpr const char* kPressButton = "PauseSelect";

  static constexpr float kButtonSize = 160;
  static constexpr float kButtonGap = 120;
  static constexpr float kButtonTop = 690;
  static constexpr float kCaptionHeight = 70;
  /// The settings screen's place over the level: scaled from its 1920 by 1080 area.
  static constexpr float kSettingsScale = 0.78f;
  static constexpr float kSettingsLeft = 1920 * (1 - kSettingsScale) / 2;
  static constexpr float kSettingsTop = 200;

  /// The look of the buttons (as the overlay's), with their highlight.
  std::shared_ptr<const engine::GuiSkin> myGUISkin;
  std::shared_ptr<const engine::Texture> Resume;
  std::shared_ptr<const engine::Texture> Menu;
  /// The settings button's picture (no button without one), and the looks of the settings
  /// screen it opens: the same screen as the touch menu's.
  std::shared_ptr<const engine::Texture> Settings;
  engine::GuiStyle SettingsCard, SettingsStep, SettingsBack;
  /// The captions under the buttons: the front layer, and the back one a little lower right.
  engine::GuiStyle CaptionStyleZ1;
  engine::GuiStyle CaptionStyleZ0;

  void start() override;
  void update() override;
  void onGui() override;

  [[nodiscard]] bool showing() const { return showPauseMenu; }
  /// The settings screen is open in place of the row (until its back button or the resume).
  [[nodiscard]] bool settingsOpen() const { return settingsShown; }
  /// The settings screen has given its place to the controls screen.
  [[nodiscard]] bool controlsOpen() const { return settingsShown && controlsShown; }
  /// The settings screen has given its place to "Play it your way".
  [[nodiscard]] bool playOptionsOpen() const { return settingsShown && playOptionsShown; }
  /// The buttons in the order they stand.
  [[nodiscard]] std::vector<Entry> entries() const;
  /// Where entry `index` of `count` stands, in reference units: a row centred on the screen.
  [[nodiscard]] static engine::Rect buttonRect(std::size_t index, std::size_t count);

 private:
  bool showPauseMenu = false;
  bool settingsShown = false;
  bool controlsShown = false;  // the settings' controls screen in their place
  ControlsRebind controlsRebind;
  bool playOptionsShown = false;  // the settings' "Play it your way" in their place
  PlayOptionsScreenState playOptions;
  std::optional<Setting> settingsFocus;  // the settings row whose screen just closed
  ScreenResolution resolutions;
  engine::GuiNavigator navigator{kHorizontalAxis, kVerticalAxis};
};

}  // namespace game
