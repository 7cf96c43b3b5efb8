#include "game/screens/settings_model.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/assets/strings.h"
#include "engine/core/engine.h"
#include "game/lang/language.h"
#include "game/menu/controls_texts.h"
#include "game/progress/settings.h"

namespace game {
namespace {

// scripts/panel_menu_pages.py reads the title and the rows' words from here for the panel menu's
// scene: keep each row on one line.
constexpr std::string_view kTitle = "settings.title";
constexpr std::array kRows{
    SettingRow{Setting::effects, SettingKind::stepper, "effects", "settings.effects"},
    SettingRow{Setting::music, SettingKind::stepper, "music", "settings.music"},
    SettingRow{Setting::fullscreen, SettingKind::toggle, "fullscreen", "settings.fullscreen"},
    SettingRow{Setting::reduceMotion, SettingKind::toggle, "reduceMotion", "settings.reduceMotion"},
    SettingRow{Setting::language, SettingKind::choice, "language", "settings.language"},
    SettingRow{Setting::controls, SettingKind::link, "controls", controls_text::kTitle},
    SettingRow{Setting::playOptions, SettingKind::link, "playOptions", "play.title"},
};
// row() finds a setting's row by its place.
constexpr bool inSettingOrder() {
  for (std::size_t i = 0; i < kRows.size(); ++i)
    if (static_cast<std::size_t>(kRows[i].setting) != i) return false;
  return true;
}
static_assert(inSettingOrder(), "the rows list the settings in their order, each once");

constexpr std::string_view kOn = "settings.on";
constexpr std::string_view kOff = "settings.off";
constexpr std::string_view kNameAndValue = "settings.switch";  // {0}: the name, {1}: the value

constexpr float kVolumeStep = 0.1f;

/// The volume a stepper row changes; none for the other rows. `Values` is SettingValues,
/// const or not.
template <class Values>
auto* volumeOf(Values& v, Setting s) {
  using Volume = decltype(&v.effectsVolume);
  if (s == Setting::effects) return &v.effectsVolume;
  if (s == Setting::music) return &v.musicVolume;
  return Volume{};
}

/// The switch a toggle row flips; none for the other rows.
template <class Values>
auto* switchOf(Values& v, Setting s) {
  using Switch = decltype(&v.fullscreen);
  if (s == Setting::fullscreen) return &v.fullscreen;
  if (s == Setting::reduceMotion) return &v.reduceMotion;
  return Switch{};
}

/// A volume `steps` tenths up or down, on the tenths and within 0..1.
float steppedVolume(float volume, int steps) {
  const float tenths = std::round(volume / kVolumeStep) + static_cast<float>(steps);
  return std::clamp(tenths * kVolumeStep, 0.0f, 1.0f);
}

std::string percent(float volume) {
  return std::to_string(static_cast<int>(std::lround(volume * 100))) + "%";
}

}  // namespace

std::span<const SettingRow> SettingsModel::rows() { return kRows; }

const SettingRow& SettingsModel::row(Setting s) { return kRows[static_cast<std::size_t>(s)]; }

SettingsModel::SettingsModel(engine::Engine& engine)
    : engine_(engine), values_(Settings::of(engine).Values()) {}

void SettingsModel::step(Setting s, int steps) {
  if (float* volume = volumeOf(values_, s))
    *volume = steppedVolume(*volume, steps);
  else if (s == Setting::language)
    values_.language = steppedLanguage(values_.language, steps);
}

void SettingsModel::toggle(Setting s) {
  if (bool* on = switchOf(values_, s)) *on = !*on;
}

void SettingsModel::apply() { Settings::of(engine_).Change(values_); }

std::string_view SettingsModel::title() const { return engine::Strings::of(engine_).text(kTitle); }

std::string_view SettingsModel::name(Setting s) const {
  return engine::Strings::of(engine_).text(row(s).name);
}

std::string SettingsModel::value(Setting s) const {
  const engine::Strings& words = engine::Strings::of(engine_);
  if (const float* volume = volumeOf(values_, s)) return percent(*volume);
  if (const bool* on = switchOf(values_, s)) return std::string(words.text(*on ? kOn : kOff));
  if (s == Setting::language) return languageChoiceName(words, values_.language);
  return {};
}

std::string SettingsModel::nameAndValue(Setting s) const {
  return engine::Strings::of(engine_).format(kNameAndValue, {std::string(name(s)), value(s)});
}

}  // namespace game
