/*
 * Turns the panel's button calls into changes of the game's settings and shows the result. A
 * change copies the whole SettingValues, edits one field and hands the copy to Settings::Change,
 * so the other fields go back as they were read. update() reads Settings::Values() afresh on each
 * call, so the panel keeps no values of its own.
 */
#include "game/select/settings_panel.h"

#include <cmath>

#include "engine/assets/strings.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "game/lang/language.h"
#include "game/menu/controls_texts.h"
#include "game/menu/settings_screen.h"
#include "game/progress/settings.h"

namespace game {
namespace {

// lround picks the nearest whole percent where the bare cast would drop the fraction: 0.296 shows
// as 30%, not 29%.
std::string percent(float volume) {
  return std::to_string(static_cast<int>(std::lround(volume * 100))) + "%";
}

}  // namespace

void SettingsPanel::stepEffects(int steps) {
  SettingValues v = Settings::Values();
  v.effectsVolume = steppedVolume(v.effectsVolume, steps);
  Settings::Change(v);
}

void SettingsPanel::stepMusic(int steps) {
  SettingValues v = Settings::Values();
  v.musicVolume = steppedVolume(v.musicVolume, steps);
  Settings::Change(v);
}

std::string SettingsPanel::switchText(const char* name, bool on) {
  using engine::Strings;
  return Strings::format("settings.switch",
                         {std::string(Strings::text(name)),
                          std::string(Strings::text(on ? "settings.on" : "settings.off"))});
}

void SettingsPanel::stepLanguage(int steps) {
  SettingValues v = Settings::Values();
  v.language = steppedLanguage(v.language, steps);
  Settings::Change(v);
}

void SettingsPanel::ToggleFullscreen() {
  SettingValues v = Settings::Values();
  v.fullscreen = !v.fullscreen;
  Settings::Change(v);
}

void SettingsPanel::ToggleReduceMotion() {
  SettingValues v = Settings::Values();
  v.reduceMotion = !v.reduceMotion;
  Settings::Change(v);
}

// Each reference is tested on its own, so a panel with one of them unset still refreshes the
// others.
void SettingsPanel::update() {
  const SettingValues& v = Settings::Values();
  if (auto* l = EffectsValue.get()) l->setText(percent(v.effectsVolume));
  if (auto* l = MusicValue.get()) l->setText(percent(v.musicVolume));
  if (auto* b = FullscreenButton.get()) b->text = switchText("settings.fullscreen", v.fullscreen);
  if (auto* b = ReduceMotionButton.get())
    b->text = switchText("settings.reduceMotion", v.reduceMotion);
  if (auto* l = LanguageValue.get()) l->setText(languageChoiceName(v.language));
  if (auto* b = ControlsButton.get()) b->text = engine::Strings::text(controls_text::kTitle);
}

}  // namespace game
