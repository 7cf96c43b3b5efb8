/*
 * Ties type, field and method names to the C++ classes, so that scenes can create these
 * components, fill in their fields and bind button clicks to their methods. Each add() names a
 * type, and the chained calls list what is open to authors; public members called only from C++
 * are left out. The strings are separate from the C++ identifiers, so renaming a member leaves its
 * string as it was, while changing a string breaks the scenes that use it.
 */
#include "game/select/select_components.h"

#include "engine/assets/registry.h"
#include "engine/assets/texture.h"
#include "engine/audio/audio_clip.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "game/menu/menu2.h"
#include "game/select/arrow_detect.h"
#include "game/select/button_level.h"
#include "game/select/controls_panel.h"
#include "game/select/daily_button.h"
#include "game/select/enable_button.h"
#include "game/select/go_to_menu.h"
#include "game/select/levels_buttons.h"
#include "game/select/play_options_panel.h"
#include "game/select/settings_panel.h"
#include "game/select/stats_panel.h"
#include "game/select/tutorial_pager.h"

namespace game {

void registerSelectComponents(engine::ComponentRegistry& r) {
  // NewGame, Quit and GooglePlay are the clicks the menu offers; the two fields are plain authored
  // values.
  r.add<Menu2>("Menu2")
      .field("StoreHost", &Menu2::StoreHost)
      .field("DeveloperId", &Menu2::DeveloperId)
      .method("NewGame", &Menu2::NewGame)
      .method("Quit", &Menu2::Quit)
      .method("GooglePlay", &Menu2::GooglePlay);
  // ButtonPrefabs has to be set, since building the grid throws without it; the other fields have
  // usable defaults. The grid's size is not a field here, because its columns and rows are fixed
  // by LevelGrid. Selecting and stepping are driven from update(), so ToggleWatch is the one
  // method to bind.
  r.add<LevelsButtons>("LevelsButtons")
      .field("ButtonPrefabs", &LevelsButtons::ButtonPrefabs)
      .field("ButtonsStatic", &LevelsButtons::ButtonsStatic)
      .field("startIndex", &LevelsButtons::startIndex)
      .field("BackButton", &LevelsButtons::BackButton)
      .field("FreshPressOnly", &LevelsButtons::FreshPressOnly)
      .method("ToggleWatch", &LevelsButtons::ToggleWatch);
  // The template given to LevelsButtons must carry this component together with a Button. The grid
  // calls its show() and showWatch() directly, so no methods are registered.
  r.add<ButtonLevel>("ButtonLevel")
      .field("Star", &ButtonLevel::Star)
      .field("StarOff", &ButtonLevel::StarOff)
      .field("LockedSound", &ButtonLevel::LockedSound);
  // Unlike LevelsButtons, this one takes its column and row counts from the scene, along with the
  // buttons themselves.
  r.add<ArrowDetect>("ArrowDetect")
      .field("Buttons", &ArrowDetect::Buttons)
      .field("countColumns", &ArrowDetect::countColumns)
      .field("countRows", &ArrowDetect::countRows)
      .field("FreshPressOnly", &ArrowDetect::FreshPressOnly)
      .field("BackKeyPresses", &ArrowDetect::BackKeyPresses);
  // Values are matched to the model's rows by position, so the order of the authored list matters.
  r.add<StatsPanel>("StatsPanel").field("Values", &StatsPanel::Values);
  r.add<DailyButton>("DailyButton").method("OpenDaily", &DailyButton::OpenDaily);
  // The value fields are filled with text every frame, and any left unset is skipped. Each Down
  // and Up or Prev and Next pair moves one setting by a single step either way.
  r.add<SettingsPanel>("SettingsPanel")
      .field("EffectsValue", &SettingsPanel::EffectsValue)
      .field("MusicValue", &SettingsPanel::MusicValue)
      .field("FullscreenButton", &SettingsPanel::FullscreenButton)
      .field("ReduceMotionButton", &SettingsPanel::ReduceMotionButton)
      .field("LanguageValue", &SettingsPanel::LanguageValue)
      .method("EffectsDown", &SettingsPanel::EffectsDown)
      .method("EffectsUp", &SettingsPanel::EffectsUp)
      .method("MusicDown", &SettingsPanel::MusicDown)
      .method("MusicUp", &SettingsPanel::MusicUp)
      .method("ToggleFullscreen", &SettingsPanel::ToggleFullscreen)
      .method("ToggleReduceMotion", &SettingsPanel::ToggleReduceMotion)
      .field("ControlsButton", &SettingsPanel::ControlsButton)
      .field("PlayOptionsButton", &SettingsPanel::PlayOptionsButton)
      .method("LanguagePrev", &SettingsPanel::LanguagePrev)
      .method("LanguageNext", &SettingsPanel::LanguageNext);
  // The nine action methods pair Fire, Pause and Back with Keyboard, Pad and Remote, so each
  // button can bind to its own combination by name alone.
  r.add<ControlsPanel>("ControlsPanel")
      .field("Slots", &ControlsPanel::Slots)
      .field("Message", &ControlsPanel::Message)
      .field("Words", &ControlsPanel::Words)
      .field("ResetButton", &ControlsPanel::ResetButton)
      .field("ReturnButton", &ControlsPanel::ReturnButton)
      .method("FireKeyboard", &ControlsPanel::FireKeyboard)
      .method("FirePad", &ControlsPanel::FirePad)
      .method("FireRemote", &ControlsPanel::FireRemote)
      .method("PauseKeyboard", &ControlsPanel::PauseKeyboard)
      .method("PausePad", &ControlsPanel::PausePad)
      .method("PauseRemote", &ControlsPanel::PauseRemote)
      .method("BackKeyboard", &ControlsPanel::BackKeyboard)
      .method("BackPad", &ControlsPanel::BackPad)
      .method("BackRemote", &ControlsPanel::BackRemote)
      .method("ResetToDefaults", &ControlsPanel::ResetToDefaults);
  // Both pages use this one type: a page sets the fields of its own rows, and Page tells which
  // heading and turn text it shows. Page starts at 0, so the second page must set it to 1. Seven
  // options have a pair of step methods and five have a toggle, 19 methods in all. A new option
  // needs its field and methods added here as well as in the class.
  r.add<PlayOptionsPanel>("PlayOptionsPanel")
      .field("SwitchValue", &PlayOptionsPanel::SwitchValue)
      .field("ScanValue", &PlayOptionsPanel::ScanValue)
      .field("CoolDownValue", &PlayOptionsPanel::CoolDownValue)
      .field("FireOnValue", &PlayOptionsPanel::FireOnValue)
      .field("GameSpeedValue", &PlayOptionsPanel::GameSpeedValue)
      .field("ClockValue", &PlayOptionsPanel::ClockValue)
      .field("TextSizeValue", &PlayOptionsPanel::TextSizeValue)
      .field("AimLineButton", &PlayOptionsPanel::AimLineButton)
      .field("GhostBeamButton", &PlayOptionsPanel::GhostBeamButton)
      .field("CaptionsButton", &PlayOptionsPanel::CaptionsButton)
      .field("HighContrastButton", &PlayOptionsPanel::HighContrastButton)
      .field("LimitFlashesButton", &PlayOptionsPanel::LimitFlashesButton)
      .field("Page", &PlayOptionsPanel::Page)
      .field("PageHeading", &PlayOptionsPanel::PageHeading)
      .field("TurnButton", &PlayOptionsPanel::TurnButton)
      .method("SwitchPrev", &PlayOptionsPanel::SwitchPrev)
      .method("SwitchNext", &PlayOptionsPanel::SwitchNext)
      .method("ScanDown", &PlayOptionsPanel::ScanDown)
      .method("ScanUp", &PlayOptionsPanel::ScanUp)
      .method("CoolDownDown", &PlayOptionsPanel::CoolDownDown)
      .method("CoolDownUp", &PlayOptionsPanel::CoolDownUp)
      .method("FireOnPrev", &PlayOptionsPanel::FireOnPrev)
      .method("FireOnNext", &PlayOptionsPanel::FireOnNext)
      .method("GameSpeedPrev", &PlayOptionsPanel::GameSpeedPrev)
      .method("GameSpeedNext", &PlayOptionsPanel::GameSpeedNext)
      .method("ClockPrev", &PlayOptionsPanel::ClockPrev)
      .method("ClockNext", &PlayOptionsPanel::ClockNext)
      .method("ToggleAimLine", &PlayOptionsPanel::ToggleAimLine)
      .method("ToggleGhostBeam", &PlayOptionsPanel::ToggleGhostBeam)
      .method("ToggleCaptions", &PlayOptionsPanel::ToggleCaptions)
      .method("ToggleHighContrast", &PlayOptionsPanel::ToggleHighContrast)
      .method("ToggleLimitFlashes", &PlayOptionsPanel::ToggleLimitFlashes)
      .method("TextSizeDown", &PlayOptionsPanel::TextSizeDown)
      .method("TextSizeUp", &PlayOptionsPanel::TextSizeUp);
  // Prev stays unset on the first page and Next on the last. Keys are read in update(), so there
  // is no method to bind.
  r.add<TutorialPager>("TutorialPager")
      .field("Prev", &TutorialPager::Prev)
      .field("Next", &TutorialPager::Next)
      .field("Close", &TutorialPager::Close);
  // It has no fields or methods, as its work is done in start().
  r.add<EnableButton>("EnableButton");
  // It does nothing when run, but scenes carry it, so its name must be known here.
  r.add<GoToMenu>("GoToMenu");
}

}  // namespace game
