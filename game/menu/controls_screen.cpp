/*
 * Draws the touch menu's controls card afresh on each call. The model is brought up to date before
 * any text is read from it, then the card, headings, slot grid, message and two buttons are laid
 * out from it. Presses are acted on where their button is drawn, and what must outlast the call
 * stays in the caller's rebind object.
 */
#include "game/menu/controls_screen.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>

#include "engine/gui/gui.h"
#include "engine/gui/style.h"
#include "game/menu/card_text.h"
#include "game/menu/settings_screen.h"
#include "game/screens/controls_model.h"

namespace game {

namespace {

using engine::Rect;

constexpr Rect kTitle{0, 50, 1920, 130};
constexpr Rect kCard{0, 0, 1920, 880};
constexpr Rect kBack{1300, 900, 140, 140};  // where the settings screen has its back button
constexpr Rect kReset{640, 910, 600, 120};
constexpr Rect kMessage{200, 730, 1520, 100};
constexpr float kHeaderY = 200;
constexpr float kHeaderHeight = 90;
constexpr float kFirstRowY = 310;
// Rows start at 310, 450 and 590, the third ending at 710; a fourth would start at 730, on top of
// the message.
constexpr float kRowStep = 140;
constexpr float kSlotHeight = 120;
constexpr float kNameX = 240;
constexpr float kNameWidth = 420;
constexpr float kFirstColumnX = 680;
constexpr float kColumnStep = 370;
constexpr float kSlotWidth = 340;

float columnX(std::size_t column) {
  // Column 2 runs from 680 + 2 * 370 = 1420 to 1760; a fourth column would pass the card's right
  // edge at 1920.
  return kFirstColumnX + kColumnStep * static_cast<float>(column);
}

}  // namespace

bool drawControlsScreen(engine::Gui& gui, engine::Engine& engine, const SettingsScreenLook& look,
                        ControlsRebind& rebind) {
  ControlsModel model(engine, rebind);
  model.update();
  static const engine::GuiStyle title =
      cardTextStyle(96, engine::TextAnchor::MiddleCenter, kCardPink);
  static const engine::GuiStyle heading =
      cardTextStyle(56, engine::TextAnchor::MiddleCenter, kCardInk, "controls.devices");
  static const engine::GuiStyle name =
      cardTextStyle(64, engine::TextAnchor::MiddleLeft, kCardInk, "controls.actions");
  static const engine::GuiStyle message =
      cardTextStyle(48, engine::TextAnchor::MiddleCenter, kCardInk);
  engine::GuiStyle slot = look.step;
  slot.fontSize = std::min(slot.fontSize, 48.0f);
  slot.shrinkToFit = true;
  // Copied before the group is set below, so the long reset text is fitted alone and does not size
  // the slots.
  engine::GuiStyle reset = slot;
  slot.fitGroup = "controls.slots";

  gui.label(kCard, "", look.card);
  gui.label(kTitle, model.title(), title);
  const auto devices = ControlsModel::devices();
  const auto actions = ControlsModel::actions();
  for (std::size_t c = 0; c < devices.size(); ++c)
    gui.label({columnX(c), kHeaderY, kSlotWidth, kHeaderHeight}, model.heading(devices[c]),
              heading);
  for (std::size_t r = 0; r < actions.size(); ++r) {
    const float y = kFirstRowY + kRowStep * static_cast<float>(r);
    gui.label({kNameX, y, kNameWidth, kSlotHeight}, model.name(actions[r]), name);
    for (std::size_t c = 0; c < devices.size(); ++c) {
      const ControlSlot at{actions[r], devices[c]};
      if (gui.button({columnX(c), y, kSlotWidth, kSlotHeight}, model.slotText(at), slot,
                     ControlsModel::slotId(at)))
        model.listen(at);
    }
  }
  gui.label(kMessage, model.message(), message);
  if (gui.button(kReset, model.resetText(), reset, "reset")) model.reset();
  const bool back = gui.button(kBack, "", look.back, "back");
  // The caller only hides the screen on true, so listening has to end here.
  if (back) model.close();
  return back;
}

}  // namespace game
