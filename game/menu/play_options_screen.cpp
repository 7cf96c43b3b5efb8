#include "game/menu/play_options_screen.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "engine/gui/gui.h"
#include "engine/gui/style.h"
#include "game/menu/card_text.h"
#include "game/menu/settings_screen.h"
#include "game/screens/play_options_model.h"

namespace game {
namespace {

using engine::Rect;

// The settings screen's card and columns, with room above the rows for the page's name. Six
// rows (the longer page) reach down to the card's foot; the choices' words ("Two switches")
// want more room than a number, and every row's value gets as much, so the "+" and ">" column
// is one.
constexpr Rect kCard{0, 0, 1920, 880};
constexpr Rect kTitle{0, 36, 1920, 110};
constexpr Rect kPageName{0, 142, 1920, 56};
constexpr float kFirstRowY = 206;
constexpr float kRowStep = 104;
constexpr float kButton = 96;
constexpr float kNameX = 300;
constexpr float kNameWidth = 770;
constexpr float kFirstX = 1100;
constexpr float kValueX = 1215;
constexpr float kValueWidth = 420;
constexpr float kLastX = 1650;
constexpr Rect kTurn{700, 910, 560, 120};   // under the rows' first column, so Down reaches it
constexpr Rect kBack{1300, 900, 140, 140};  // where the settings screen has its back button

}  // namespace

bool drawPlayOptionsScreen(engine::Gui& gui, engine::Engine& engine, const SettingsScreenLook& look,
                           PlayOptionsScreenState& state) {
  static const engine::GuiStyle title =
      cardTextStyle(96, engine::TextAnchor::MiddleCenter, kCardPink);
  static const engine::GuiStyle pageName =
      cardTextStyle(48, engine::TextAnchor::MiddleCenter, kCardInk);
  static const engine::GuiStyle name =
      cardTextStyle(64, engine::TextAnchor::MiddleLeft, kCardInk, "play.names");
  static const engine::GuiStyle value =
      cardTextStyle(60, engine::TextAnchor::MiddleCenter, kCardInk);
  engine::GuiStyle step = look.step;
  step.fontSize = std::min(step.fontSize, 56.0f);
  step.shrinkToFit = true;
  engine::GuiStyle turn = step;
  turn.fontSize = std::min(turn.fontSize, 48.0f);

  state.page = std::clamp(state.page, 0, PlayOptionsModel::kPageCount - 1);
  PlayOptionsModel model(engine);
  const engine::GuiIdScope scope(gui, "play");
  gui.label(kCard, "", look.card);
  gui.label(kTitle, model.title(), title);
  gui.label(kPageName, model.pageHeading(state.page), pageName);
  const auto rows = PlayOptionsModel::page(state.page);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const PlayOptionRow& row = rows[r];
    const float y = kFirstRowY + kRowStep * static_cast<float>(r);
    gui.label({kNameX, y, kNameWidth, kButton}, model.name(row.option), name);
    // The first button of every row stands in one column, so the arrows go straight down.
    const Rect first{kFirstX, y, kButton, kButton};
    const auto steps = [&](const char* back, const char* backSide, const char* on,
                           const char* onSide) {
      if (gui.button(first, back, step, cardControlId(row.id, backSide)))
        model.step(row.option, -1);
      gui.label({kValueX, y, kValueWidth, kButton}, model.value(row.option), value);
      if (gui.button({kLastX, y, kButton, kButton}, on, step, cardControlId(row.id, onSide)))
        model.step(row.option, 1);
    };
    switch (row.kind) {
      case SettingKind::stepper:
        steps("\u2212", "Down", "+", "Up");
        break;
      case SettingKind::choice:
        steps("<", "Prev", ">", "Next");
        break;
      case SettingKind::toggle:
        if (gui.button(first, model.value(row.option), step, row.id)) model.toggle(row.option);
        break;
      case SettingKind::link:
        break;
    }
  }
  // One id on both pages: the highlight stays on the way between them as the page turns.
  int page = state.page;
  if (gui.button(kTurn, model.turnText(state.page), turn, "page"))
    page = (state.page + 1) % PlayOptionsModel::kPageCount;
  const bool back = gui.button(kBack, "", look.back, "back");
  model.apply();
  state.page = page;
  return back;
}

}  // namespace game
