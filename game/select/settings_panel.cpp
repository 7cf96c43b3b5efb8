#include "game/select/settings_panel.h"

#include <cmath>

#include "engine/assets/strings.h"
#include "engine/core/engine.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "game/lang/language.h"
#include "game/menu/controls_texts.h"
#include "game/menu/settings_screen.h"
#include "game/progress/settings.h"

namespace game {
namespace {

std::string percent(float volume) {
  return std::to_string(static_cast<int>(std::lround(volume * 100))) + "%";
}

}  // namespace

void SettingsPanel::stepEffects(int steps) {
  Settings& settings = Settings::of(engine());
  SettingValues v = settings.Values();
  v.effectsVolume = steppedVolume(v.effectsVolume, steps);
  settings.Change(v);
}

void SettingsPanel::stepMusic(int steps) {
  Settings& settings = Settings::of(engine());
  SettingValues v = settings.Values();
  v.musicVolume = steppedVolume(v.musicVolume, steps);
  settings.Change(v);
}

std::string SettingsPanel::switchText(const engine::Strings& words, const char* name, bool on) {
  return words.format("settings.switch",
                      {std::string(words.text(name)),
                       std::string(words.text(on ? "settings.on" : "settings.off"))});
}

void SettingsPanel::stepLanguage(int steps) {
  Settings& settings = Settings::of(engine());
  SettingValues v = settings.Values();
  v.language = steppedLanguage(v.language, steps);
  settings.Change(v);
}

void SettingsPanel::ToggleFullscreen() {
  Settings& settings = Settings::of(engine());
  SettingValues v = settings.Values();
  v.fullscreen = !v.fullscreen;
  settings.Change(v);
}

void SettingsPanel::ToggleReduceMotion() {
  Settings& settings = Settings::of(engine());
  SettingValues v = settings.Values();
  v.reduceMotion = !v.reduceMotion;
  settings.Change(v);
}

void SettingsPanel::update() {
  const SettingValues& v = Settings::of(engine()).Values();
  const engine::Strings& words = engine::Strings::of(engine());
  if (auto* l = EffectsValue.get()) l->setText(percent(v.effectsVolume));
  if (auto* l = MusicValue.get()) l->setText(percent(v.musicVolume));
  if (auto* b = FullscreenButton.get())
    b->text = switchText(words, "settings.fullscreen", v.fullscreen);
  if (auto* b = ReduceMotionButton.get())
    b->text = switchText(words, "settings.reduceMotion", v.reduceMotion);
  if (auto* l = LanguageValue.get()) l->setText(languageChoiceName(words, v.language));
  if (auto* b = ControlsButton.get()) b->text = words.text(controls_text::kTitle);
}

}  // namespace game
