#include "game/menu/controls_screen.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/assets/strings.h"
#include "engine/core/engine.h"
#include "engine/gui/gui.h"
#include "engine/gui/style.h"
#include "engine/input/input.h"
#include "game/menu/controls_rebind.h"
#include "game/menu/controls_texts.h"
#include "game/menu/settings_screen.h"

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
constexpr float kRowStep = 140;
constexpr float kSlotHeight = 120;
constexpr float kNameX = 240;
constexpr float kNameWidth = 420;
constexpr float kFirstColumnX = 680;
constexpr float kColumnStep = 370;
constexpr float kSlotWidth = 340;

engine::GuiStyle textStyle(float size, engine::TextAnchor anchor, engine::Color color,
                           std::string fitGroup = {}) {
  engine::GuiStyle s = engine::GuiSkin::defaults().label;
  s.font = "DejaVu Sans:style=Bold";
  s.fontSize = size;
  s.normal.textColor = color;
  s.alignment = anchor;
  s.shrinkToFit = true;  // longer words of other languages shrink into their place
  s.fitGroup = std::move(fitGroup);  // ...and their neighbours with them
  return s;
}

// The settings screen's inks: plum for the words, candy pink for the title.
constexpr engine::Color kInk{0.23f, 0.10f, 0.29f, 1};
constexpr engine::Color kPink{0.85f, 0.20f, 0.50f, 1};

}  // namespace

bool drawControlsScreen(engine::Gui& gui, engine::Engine& engine, const SettingsScreenLook& look,
                        ControlsRebind& rebind) {
  namespace text = controls_text;
  const engine::Strings& words = engine::Strings::of(engine);
  rebind.update(engine);
  static const engine::GuiStyle title = textStyle(96, engine::TextAnchor::MiddleCenter, kPink);
  static const engine::GuiStyle heading =
      textStyle(56, engine::TextAnchor::MiddleCenter, kInk, "controls.devices");
  static const engine::GuiStyle name =
      textStyle(64, engine::TextAnchor::MiddleLeft, kInk, "controls.actions");
  static const engine::GuiStyle message = textStyle(48, engine::TextAnchor::MiddleCenter, kInk);
  engine::GuiStyle slot = look.step;
  slot.fontSize = std::min(slot.fontSize, 48.0f);
  slot.shrinkToFit = true;
  engine::GuiStyle reset = slot;
  slot.fitGroup = "controls.slots";

  gui.label(kCard, "", look.card);
  gui.label(kTitle, words.text(text::kTitle), title);
  for (std::size_t c = 0; c < kAllControlDevices.size(); ++c) {
    const float x = kFirstColumnX + kColumnStep * static_cast<float>(c);
    gui.label({x, kHeaderY, kSlotWidth, kHeaderHeight},
              ControlsRebind::deviceText(words, kAllControlDevices[c]), heading);
  }
  for (std::size_t r = 0; r < kAllControlActions.size(); ++r) {
    const ControlAction action = kAllControlActions[r];
    const float y = kFirstRowY + kRowStep * static_cast<float>(r);
    gui.label({kNameX, y, kNameWidth, kSlotHeight}, ControlsRebind::actionText(words, action),
              name);
    for (std::size_t c = 0; c < kAllControlDevices.size(); ++c) {
      const ControlDevice device = kAllControlDevices[c];
      const float x = kFirstColumnX + kColumnStep * static_cast<float>(c);
      const std::string key = std::string(ControlSlots::buttonName(action)) + "." +
                              std::string(ControlSlots::deviceName(device));
      if (gui.button({x, y, kSlotWidth, kSlotHeight}, rebind.slotText(engine, action, device), slot,
                     key))
        rebind.pick(engine, action, device);
    }
  }
  const std::string& said = rebind.message();
  gui.label(kMessage, said.empty() ? words.text(text::kHint) : std::string_view(said), message);
  if (gui.button(kReset, words.text(text::kReset), reset, "reset")) rebind.resetToDefaults(engine);
  const bool back = gui.button(kBack, "", look.back, "back");
  if (back) rebind.close();
  return back;
}

}  // namespace game
