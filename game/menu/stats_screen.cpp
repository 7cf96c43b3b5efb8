#include "game/menu/stats_screen.h"

#include <cstddef>

#include "engine/gui/gui.h"
#include "engine/gui/style.h"
#include "game/menu/card_text.h"
#include "game/menu/settings_screen.h"
#include "game/screens/stats_model.h"

namespace game {
namespace {

using engine::Rect;

// Nine rows under the title, down to the card's foot; the values stand right, where the
// settings have their buttons.
constexpr float kFirstRowY = 158;
constexpr float kRowStep = 73;
constexpr float kRowHeight = 66;
constexpr float kNameX = 300;
constexpr float kNameWidth = 900;
constexpr float kValueX = 1220;
constexpr float kValueWidth = 400;
constexpr Rect kTitle{0, 40, 1920, 124};
constexpr Rect kCard{0, 0, 1920, 880};
constexpr Rect kBack{1300, 900, 140, 140};  // where the settings have their back button

}  // namespace

bool drawStatsScreen(engine::Gui& gui, const StatsModel& model, const SettingsScreenLook& look) {
  // A long name shrinks the others with it; so does a long value.
  static const engine::GuiStyle name =
      cardTextStyle(54, engine::TextAnchor::MiddleLeft, kCardInk, "stats.names");
  static const engine::GuiStyle value =
      cardTextStyle(54, engine::TextAnchor::MiddleRight, kCardInk, "stats.values");
  static const engine::GuiStyle title =
      cardTextStyle(96, engine::TextAnchor::MiddleCenter, kCardPink);
  gui.label(kCard, "", look.card);
  gui.label(kTitle, model.title(), title);
  const auto rows = StatsModel::rows();
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const float y = kFirstRowY + kRowStep * static_cast<float>(r);
    gui.label({kNameX, y, kNameWidth, kRowHeight}, model.name(rows[r].row), name);
    gui.label({kValueX, y, kValueWidth, kRowHeight}, model.value(rows[r].row), value);
  }
  return gui.button(kBack, "", look.back, "back");
}

}  // namespace game
