#include "game/menu/settings_screen.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/gui/gui.h"
#include "engine/gui/style.h"
#include "game/menu/card_text.h"
#include "game/screens/settings_model.h"

namespace game {
namespace {

using engine::Rect;

// The card's rows: a name at the left, the buttons at the right; the seven rows under the
// title reach down to the card's foot.
constexpr float kFirstRowY = 164;
constexpr float kRowStep = 97;
constexpr float kButton = 88;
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
constexpr Rect kTitle{0, 40, 1920, 124};
constexpr Rect kCard{0, 0, 1920, 880};
constexpr Rect kBack{1300, 900, 140, 140};  // where the tutorial has its back button

const engine::GuiStyle& textStyle(float size, engine::TextAnchor anchor) {
  // A long name shrinks the others with it.
  static const engine::GuiStyle name =
      cardTextStyle(64, engine::TextAnchor::MiddleLeft, kCardInk, "settings.names");
  static const engine::GuiStyle title =
      cardTextStyle(96, engine::TextAnchor::MiddleCenter, kCardPink);
  static const engine::GuiStyle value =
      cardTextStyle(64, engine::TextAnchor::MiddleCenter, kCardInk);
  if (size > name.fontSize) return title;
  return anchor == engine::TextAnchor::MiddleCenter ? value : name;
}

float rowY(std::size_t row) { return kFirstRowY + kRowStep * static_cast<float>(row); }

}  // namespace

SettingsScreenPress drawSettingsScreen(engine::Gui& gui, engine::Engine& engine,
                                       const SettingsScreenLook& look,
                                       std::optional<Setting>* focus) {
  SettingsModel model(engine);
  const engine::GuiStyle& name = textStyle(64, engine::TextAnchor::MiddleLeft);
  const engine::GuiStyle& value = textStyle(64, engine::TextAnchor::MiddleCenter);
  engine::GuiStyle step = look.step;
  step.fontSize = std::min(step.fontSize, 56.0f);
  step.shrinkToFit = true;

  gui.label(kCard, "", look.card);
  gui.label(kTitle, model.title(), textStyle(96, engine::TextAnchor::MiddleCenter));
  std::optional<Setting> link;
  const bool repaint = gui.event().type == engine::GuiEvent::Type::Repaint;
  const auto rows = SettingsModel::rows();
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const SettingRow& row = rows[r];
    const float y = rowY(r);
    gui.label({kNameX, y, kNameWidth, kButton}, model.name(row.setting), name);
    // The first button of every row stands in the "−" column, so the arrows go straight down.
    const Rect first{kMinusX, y, kButton, kButton};
    if (focus && *focus == row.setting && repaint) {
      gui.focusNext();
      focus->reset();
    }
    // A step back, the value, a step on: a stepper's "−" and "+", a choice's "<" and ">".
    const auto steps = [&](const char* back, const char* backSide, float valueWidth, const char* on,
                           const char* onSide, float onX) {
      if (gui.button(first, back, step, cardControlId(row.id, backSide)))
        model.step(row.setting, -1);
      gui.label({kValueX, y, valueWidth, kButton}, model.value(row.setting), value);
      if (gui.button({onX, y, kButton, kButton}, on, step, cardControlId(row.id, onSide)))
        model.step(row.setting, 1);
    };
    switch (row.kind) {
      case SettingKind::stepper:
        steps("\u2212", "Down", kValueWidth, "+", "Up", kPlusX);
        break;
      case SettingKind::toggle:
        if (gui.button(first, model.value(row.setting), step, row.id)) model.toggle(row.setting);
        break;
      case SettingKind::choice:
        steps("<", "Prev", kChoiceWidth, ">", "Next", kNextX);
        break;
      case SettingKind::link:
        // The controls and the play options have a screen of their own, behind the arrow.
        if (gui.button(first, "\u2192", step, row.id)) link = row.setting;
        break;
    }
  }
  const bool back = gui.button(kBack, "", look.back, "back");
  model.apply();  // the language too, which the next pass then speaks
  if (back) return SettingsScreenPress::back;
  if (link == Setting::controls) return SettingsScreenPress::controls;
  if (link == Setting::playOptions) return SettingsScreenPress::playOptions;
  return SettingsScreenPress::none;
}

}  // namespace game
