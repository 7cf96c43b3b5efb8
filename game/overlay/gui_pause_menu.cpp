#include "game/overlay/gui_pause_menu.h"

#include "engine/assets/strings.h"
#include "engine/core/engine.h"
#include "engine/gui/gui.h"
#include "game/menu/controls_screen.h"
#include "game/menu/play_options_screen.h"
#include "game/menu/settings_screen.h"
#include "game/overlay/gui_pause_button.h"

namespace game {

void GuiPauseMenu::start() { resolutions = kReferenceResolution; }

std::vector<GuiPauseMenu::Entry> GuiPauseMenu::entries() const {
  const engine::Strings& words = engine::Strings::of(engine());
  std::vector<Entry> row{
      {"resume", words.text("pause.resume"), Resume, &GuiPauseButton::raiseOnClickedPause}};
  if (Settings) row.push_back({"settings", words.text("pause.settings"), Settings, nullptr});
  row.push_back({"menu", words.text("pause.menu"), Menu, &GuiPauseButton::raiseOnClickedMenu});
  return row;
}

// Three buttons take 3 * 160 + 2 * 120 = 720 units, so they start at x 600, 880 and 1160; two take
// 440 and start at 740 and 1020. The test on count keeps the unsigned subtraction from wrapping at
// zero.
engine::Rect GuiPauseMenu::buttonRect(std::size_t index, std::size_t count) {
  const float row = static_cast<float>(count) * kButtonSize +
                    static_cast<float>(count > 0 ? count - 1 : 0) * kButtonGap;
  const float left = (static_cast<float>(kReferenceResolution.width) - row) / 2;
  return {left + static_cast<float>(index) * (kButtonSize + kButtonGap), kButtonTop, kButtonSize,
          kButtonSize};
}

void GuiPauseMenu::update() {
  showPauseMenu = GuiPauseButton::IsPause;
  if (!showPauseMenu) {  // a resume closes them too
    settingsShown = false;
    controlsShown = false;
    controlsRebind.close();
    playOptionsShown = false;
    settingsFocus.reset();
  }
  if (!showPauseMenu) return;
  // The row is one line of buttons: up and down step through it as well.
  if (auto* gui = engine().module<engine::Gui>())
    navigator.update(engine().input(), *gui, !settingsShown);
}

void GuiPauseMenu::onGui() {
  if (!showPauseMenu) return;
  auto* gui = engine().module<engine::Gui>();
  if (!gui) return;
  AutoResize(resolutions.width, resolutions.height);
  if (myGUISkin) gui->setSkin(myGUISkin);
  gui->holdFocus();
  // A paused level still reads its own keys ("Submit" fires, Left Arrow leaves): the screen's
  // highlight moves and presses with keys that mean nothing there.
  gui->pressFocusWith(kPressButton);
  const engine::GuiIdScope scope(*gui, "pause");
  if (settingsShown) {
    // The menu's screen, a little smaller and lower: the score and the buttons above stay clear.
    const engine::GuiMatrix base = gui->matrix();
    gui->setMatrix({base.sx * kSettingsScale, base.sy * kSettingsScale,
                    base.tx + base.sx * kSettingsLeft, base.ty + base.sy * kSettingsTop});
    const SettingsScreenLook look{SettingsCard, SettingsStep, SettingsBack};
    if (controlsShown) {
      if (drawControlsScreen(*gui, engine(), look, controlsRebind)) controlsShown = false;
    } else if (playOptionsShown) {
      // Stored and in effect at once: the level reads the options as it goes on.
      if (drawPlayOptionsScreen(*gui, engine(), look, playOptions)) {
        playOptionsShown = false;
        settingsFocus = Setting::playOptions;
      }
    } else {
      const SettingsScreenPress press = drawSettingsScreen(*gui, engine(), look, &settingsFocus);
      if (press == SettingsScreenPress::back) settingsShown = false;
      if (press == SettingsScreenPress::controls) controlsShown = true;
      if (press == SettingsScreenPress::playOptions) {
        playOptionsShown = true;
        playOptions = {};
      }
    }
    gui->setMatrix(base);
    return;
  }
  // A tap on the row is a tap on the level too: it may start a shot, as anywhere else.
  gui->letPressesThrough();
  const std::vector<Entry> row = entries();
  for (std::size_t i = 0; i < row.size(); ++i) {
    const Entry& e = row[i];
    const engine::Rect r = buttonRect(i, row.size());
    const engine::Rect caption{r.x - kButtonGap / 2, r.y + r.height, r.width + kButtonGap,
                               kCaptionHeight};
    gui->label(caption, e.caption, CaptionStyleZ0);
    gui->label({caption.x - 2, caption.y - 4, caption.width, caption.height}, e.caption,
               CaptionStyleZ1);
    // A press may end the scene: nothing of this pass runs after it.
    if (gui->button(r, e.picture, e.key)) {
      if (!e.press) {
        settingsShown = true;
        return;
      }
      e.press();
      return;
    }
  }
}

}  // namespace game
