#include "game/menu/settings_screen.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "engine/assets/strings.h"
#include "engine/core/engine.h"
#include "engine/gui/gui.h"
#include "engine/gui/style.h"
#include "game/lang/language.h"
#include "game/menu/controls_texts.h"
#include "game/progress/settings.h"

namespace game {
namespace {

using engine::Rect;

constexpr float kVolumeStep = 0.1f;
// The card's rows: a name at the left, the buttons at the right.
// Six rows under the title, down to the card's foot.
constexpr float kFirstRowY = 188;
constexpr float kRowStep = 112;
constexpr float kButton = 104;
constexpr float kNameX = 300;
constexpr float kNameWidth = 790;
constexpr float kMinusX = 1120;
constexpr float kValueX = 1280;
constexpr float kValueWidth = 230;
constexpr float kPlusX = 1520;
// The language row: "<" under the "−" column, so the arrows go straight down to it; its choice
// ("Français") wants more room than a volume, so ">" stands further right than "+".
constexpr float kChoiceWidth = 360;
constexpr float kNextX = kValueX + kChoiceWidth + 20;
constexpr Rect kTitle{0, 50, 1920, 130};
constexpr Rect kCard{0, 0, 1920, 880};
constexpr Rect kBack{1300, 900, 140, 140};  // where the tutorial has its back button

const engine::GuiStyle& textStyle(float size, engine::TextAnchor anchor) {
  static engine::GuiStyle name = [] {
    engine::GuiStyle s = engine::GuiSkin::defaults().label;
    s.font = "DejaVu Sans:style=Bold";
    s.fontSize = 64;
    s.normal.textColor = {0.23f, 0.10f, 0.29f, 1};  // the locked levels' plum, readable on the card
    s.alignment = engine::TextAnchor::MiddleLeft;
    s.shrinkToFit = true;
    s.fitGroup = "settings.names";  // a long name shrinks the others with it
    return s;
  }();
  static engine::GuiStyle title = [] {
    engine::GuiStyle s = name;
    s.fitGroup.clear();
    s.fontSize = 96;
    s.normal.textColor = {0.85f, 0.20f, 0.50f, 1};  // the buttons' candy pink
    s.alignment = engine::TextAnchor::MiddleCenter;
    return s;
  }();
  static engine::GuiStyle value = [] {
    engine::GuiStyle s = name;
    s.fitGroup.clear();
    s.alignment = engine::TextAnchor::MiddleCenter;
    return s;
  }();
  if (size > name.fontSize) return title;
  return anchor == engine::TextAnchor::MiddleCenter ? value : name;
}

float rowY(int row) { return kFirstRowY + kRowStep * static_cast<float>(row); }

std::string percent(float volume) {
  return std::to_string(static_cast<int>(std::lround(volume * 100))) + "%";
}

}  // namespace

float steppedVolume(float volume, int steps) {
  const float tenths = std::round(volume / kVolumeStep) + static_cast<float>(steps);
  return std::clamp(tenths * kVolumeStep, 0.0f, 1.0f);
}

SettingsScreenPress drawSettingsScreen(engine::Gui& gui, engine::Engine& engine,
                                       const SettingsScreenLook& look) {
  Settings& settings = Settings::of(engine);
  const engine::Strings& words = engine::Strings::of(engine);
  SettingValues v = settings.Values();
  const engine::GuiStyle& name = textStyle(64, engine::TextAnchor::MiddleLeft);
  const engine::GuiStyle& value = textStyle(64, engine::TextAnchor::MiddleCenter);
  engine::GuiStyle step = look.step;
  step.fontSize = std::min(step.fontSize, 56.0f);
  step.shrinkToFit = true;

  gui.label(kCard, "", look.card);
  gui.label(kTitle, words.text("settings.title"), textStyle(96, engine::TextAnchor::MiddleCenter));

  const auto volumeRow = [&](int row, std::string_view label, std::string_view key, float& level) {
    const float y = rowY(row);
    gui.label({kNameX, y, kNameWidth, kButton}, label, name);
    if (gui.button({kMinusX, y, kButton, kButton}, "\u2212", step, std::string(key) + "Down"))
      level = steppedVolume(level, -1);
    gui.label({kValueX, y, kValueWidth, kButton}, percent(level), value);
    if (gui.button({kPlusX, y, kButton, kButton}, "+", step, std::string(key) + "Up"))
      level = steppedVolume(level, 1);
  };
  const auto switchRow = [&](int row, std::string_view label, std::string_view key, bool& on) {
    const float y = rowY(row);
    gui.label({kNameX, y, kNameWidth, kButton}, label, name);
    // Under the "−" column, so the arrows go straight down the rows.
    if (gui.button({kMinusX, y, kButton, kButton}, words.text(on ? "settings.on" : "settings.off"),
                   step, key))
      on = !on;
  };
  const auto languageRow = [&](int row, std::string& language) {
    const float y = rowY(row);
    gui.label({kNameX, y, kNameWidth, kButton}, words.text("settings.language"), name);
    if (gui.button({kMinusX, y, kButton, kButton}, "<", step, "languagePrev"))
      language = steppedLanguage(language, -1);
    gui.label({kValueX, y, kChoiceWidth, kButton}, languageChoiceName(words, language), value);
    if (gui.button({kNextX, y, kButton, kButton}, ">", step, "languageNext"))
      language = steppedLanguage(language, 1);
  };
  volumeRow(0, words.text("settings.effects"), "effects", v.effectsVolume);
  volumeRow(1, words.text("settings.music"), "music", v.musicVolume);
  switchRow(2, words.text("settings.fullscreen"), "fullscreen", v.fullscreen);
  switchRow(3, words.text("settings.reduceMotion"), "reduceMotion", v.reduceMotion);
  languageRow(4, v.language);
  // The controls have a screen of their own, behind a button under the language.
  gui.label({kNameX, rowY(5), kNameWidth, kButton}, words.text(controls_text::kTitle), name);
  const bool controls =
      gui.button({kMinusX, rowY(5), kButton, kButton}, "\u2192", step, "controls");
  const bool back = gui.button(kBack, "", look.back, "back");
  settings.Change(v);  // stores only what changed
  if (back) return SettingsScreenPress::back;
  return controls ? SettingsScreenPress::controls : SettingsScreenPress::none;
}

}  // namespace game
