/*
 * Shows a line on how to fire while the start countdown shows its numerals. start() decides
 * whether the hint is due at all, update() then moves the state from waiting to shown to done and
 * never back, and onGui() draws in the shown state only. The wording is worked out anew in each
 * drawing pass from the device last used and the player's own key choices, so it follows a change
 * of device at once.
 */
#include "game/overlay/fire_hint.h"

#include <array>

#include "engine/assets/strings.h"
#include "engine/core/engine.h"
#include "engine/gui/gui.h"
#include "engine/input/input.h"
#include "game/autoplay/auto_player.h"
#include "game/menu/controls_rebind.h"
#include "game/overlay/auto_resize.h"
#include "game/overlay/gui_pause_button.h"
#include "game/overlay/gui_start_counter.h"
#include "game/progress/settings.h"

namespace game {
namespace {

using engine::Key;

std::string press(const engine::Strings& words, std::string_view key) {
  return words.format("level.fireHintPress", {std::string(key)});
}

// The key bound to fire for a device, if the player chose one.
std::optional<Key> chosen(const ControlChoices& controls, ControlDevice d) {
  return controls.at(ControlAction::fire, d);
}

// The countdown shows a numeral; "GO!" and after are play's.
bool counting() { return GuiStartCounter::running() && GuiStartCounter::StartTime >= 0; }

}  // namespace

FireHint::Device FireHint::deviceInUse(engine::Engine& engine) {
  const engine::PlatformInfo& p = engine.platform();
  // Real input outranks the platform; the checks below only guess while no device has been used.
  if (const auto last = engine.input().lastDevice()) {
    switch (*last) {
      case engine::InputDevice::Keyboard:
        // Key presses on a television count as the remote's.
        return p.television ? Device::remote : Device::keyboard;
      case engine::InputDevice::Mouse:
        return Device::mouse;
      case engine::InputDevice::Touch:
        return Device::touch;
      case engine::InputDevice::Pad:
        return Device::pad;
      case engine::InputDevice::Remote:
        return Device::remote;
    }
  }
  // Tested before Android, so an Android television gets the remote's words and not the touch
  // ones.
  if (p.television) return Device::remote;
  if (p.android || p.touchScreen) return Device::touch;
  return Device::keyboard;
}

std::string FireHint::text(const engine::Strings& words, Device device,
                           const ControlChoices& controls) {
  switch (device) {
    case Device::keyboard:
      // A key the player picked is the one they will look for.
      return press(words,
                   ControlsRebind::keyText(
                       words, chosen(controls, ControlDevice::keyboard).value_or(Key::Space)));
    case Device::pad:
      return press(words,
                   ControlsRebind::keyText(
                       words, chosen(controls, ControlDevice::pad).value_or(Key::JoystickButton0)));
    case Device::remote:
      // No default key here, unlike keyboard and pad: without a chosen key the remote has a
      // sentence of its own.
      if (const auto k = chosen(controls, ControlDevice::remote))
        return press(words, ControlsRebind::keyText(words, *k));
      return std::string(words.text("level.fireHintRemote"));
    case Device::mouse:
      return std::string(words.text("level.fireHintClick"));
    case Device::touch:
      return std::string(words.text("level.fireHintTap"));
  }
  return {};
}

void FireHint::start() {
  // The condition is the whole "or": either a hint already seen or an AutoPlayer module skips the
  // hint.
  state_ = Settings::of(engine()).Values().fireHintSeen || engine().module<AutoPlayer>()
               ? State::done
               : State::waiting;
}

void FireHint::update() {
  switch (state_) {
    case State::waiting:
      if (!counting()) return;
      state_ = State::shown;
      // Called on the change of state, so once and not in every frame of the countdown.
      Settings::of(engine()).FireHintShown();
      return;
    case State::shown:
      if (!counting()) state_ = State::done;
      return;
    case State::done:
      return;
  }
}

// A pause only hides the hint and leaves the state alone, so it can return if the countdown is
// still on.
bool FireHint::showing() const { return state_ == State::shown && !GuiPauseButton::IsPause; }

std::string FireHint::text() const {
  return text(engine::Strings::of(engine()), deviceInUse(engine()),
              Settings::of(engine()).Values().controls);
}

void FireHint::onGui() {
  if (!showing()) return;
  auto* gui = engine().module<engine::Gui>();
  if (!gui) return;
  AutoResize(kReferenceResolution.width, kReferenceResolution.height);
  const std::string line = text();
  // The GUI draws no outlines: the rim is the words drawn a little off in eight directions.
  const float r = kRimUnits;
  // About 1/√2, which puts the diagonal copies as far out as the straight ones: for r = 2, d is
  // 1.414 and the diagonal is 2 again.
  const float d = r * 0.7071f;
  const std::array<engine::Vec2, 8> rim{
      {{-r, 0}, {r, 0}, {0, -r}, {0, r}, {-d, -d}, {d, -d}, {-d, d}, {d, d}}};
  const engine::Rect& p = kPlace;
  for (const engine::Vec2& o : rim)
    gui->label({p.x + o.x, p.y + o.y, p.width, p.height}, line, HintStyleZ0);
  // Drawn last, so the letters lie on top of the rim copies.
  gui->label(p, line, HintStyleZ1);
}

}  // namespace game
