/*
 * Takes a controls screen's slot from the press of its button to a stored key and a message about
 * the outcome. pick() remembers the slot and asks the input to listen; update(), called each
 * frame, hands the key heard to take(), which ends the listening and cancels, refuses or stores. A
 * filled slot_ means listening, an empty one idle. The bindings live in Settings, and slotText()
 * reads them afresh at each call.
 */
#include "game/menu/controls_rebind.h"


#include <cctype>

#include "engine/assets/strings.h"
#include "engine/input/input.h"
#include "game/menu/controls_texts.h"
#include "game/progress/settings.h"

namespace game {

using engine::Strings;
namespace {

namespace text = controls_text;

// The table's messages take the key's name as {0}, the action as {1} and the device as {2}.
std::string say(std::string_view pattern, std::string_view key, std::string_view action,
                std::string_view device) {
  return engine::StringTable::format(
      pattern, {std::string(key), std::string(action), std::string(device)});
}

}  // namespace

// The table of special names comes first; a key it lacks shows its engine name in capitals, so "f"
// would become "F".
std::string ControlsRebind::keyText(engine::Key k) {
  for (const auto& [key, name] : text::kKeyNames)
    if (key == k) return std::string(Strings::text(name));
  std::string name(engine::keyName(k));
  // std::toupper is undefined for negative values other than EOF, hence the cast to unsigned char.
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

std::string_view ControlsRebind::actionText(ControlAction a) {
  switch (a) {
    case ControlAction::fire:
      return Strings::text(text::kFire);
    case ControlAction::pause:
      return Strings::text(text::kPause);
    case ControlAction::back:
      return Strings::text(text::kBack);
  }
  return {};
}

std::string_view ControlsRebind::deviceText(ControlDevice d) {
  switch (d) {
    case ControlDevice::keyboard:
      return Strings::text(text::kKeyboard);
    case ControlDevice::pad:
      return Strings::text(text::kPad);
    case ControlDevice::remote:
      return Strings::text(text::kRemote);
  }
  return {};
}

// JoystickButton1 is a back key of the touch menu but not one of these, so while a slot listens it
// goes on to the slot check.
bool ControlsRebind::cancels(engine::Key k) {
  using engine::Key;
  return k == Key::Escape || k == Key::Backspace || k == Key::AcBack || k == Key::JoystickButton6;
}

void ControlsRebind::pick(engine::Input& input, ControlAction action, ControlDevice device) {
  slot_ = Slot{action, device};
  message_ = say(Strings::text(text::kListening), "", actionText(action), deviceText(device));
  input.listenForKey();
}

void ControlsRebind::update(engine::Input& input) {
  if (!slot_) return;
  if (const auto heard = input.heardKey()) {
    take(input, *heard);  // done listening, however it went
    return;
  }
  // Nothing heard yet, so the request is renewed each frame until a key comes or the slot is
  // cleared.
  input.listenForKey();
}

void ControlsRebind::take(const engine::Input& input, engine::Key key) {
  // Copied before the reset, so that each way out below leaves the listening ended. slot_ must be
  // set here; update() has checked it.
  const Slot slot = *slot_;
  slot_.reset();
  const std::string_view action = actionText(slot.action);
  const std::string_view device = deviceText(slot.device);
  if (cancels(key)) {
    message_ = std::string(Strings::text(text::kCancelled));
    return;
  }
  // A copy of all the settings: only the controls change in it, and a refused key returns before
  // Settings::Change.
  SettingValues v = Settings::Values();
  const engine::InputMapping& base = input.defaultMapping();
  if (const auto refusal = ControlSlots::check(base, v.controls, slot.action, slot.device, key)) {
    const std::string name = keyText(key);
    switch (refusal->why) {
      case ControlRefusal::Why::otherDevice:
        message_ = say(Strings::text(text::kOtherDevice), name, action, device);
        break;
      case ControlRefusal::Why::reserved:
        message_ = say(Strings::text(text::kReserved), name, action, device);
        break;
      case ControlRefusal::Why::taken:
        // Names the action that already has the key, not the one being set.
        message_ = say(Strings::text(text::kTaken), name, actionText(refusal->other), device);
        break;
    }
    return;
  }
  v.controls = ControlSlots::with(base, v.controls, slot.action, slot.device, key);
  Settings::Change(v);
  message_ = say(Strings::text(text::kBound), keyText(key), action, device);
}

void ControlsRebind::resetToDefaults() {
  slot_.reset();
  SettingValues v = Settings::Values();
  // Empty controls hold no key of the player's, which leaves the mapping's own keys in force.
  v.controls = {};
  Settings::Change(v);
  message_ = std::string(Strings::text(text::kWasReset));
}

void ControlsRebind::close() {
  slot_.reset();
  message_.clear();
}

std::string ControlsRebind::slotText(const engine::Input& input, ControlAction a,
                                     ControlDevice d) const {
  if (listeningTo(a, d)) return std::string(Strings::text(text::kWaiting));
  const auto key = ControlSlots::bound(input.defaultMapping(), Settings::Values().controls, a, d);
  return key ? keyText(*key) : std::string(Strings::text(text::kUnbound));
}

}  // namespace game
