/*
 * Works out which keys serve the rebindable actions by laying the player's choices over the
 * mapping file's lists. defaultKey finds the key a slot replaces, and mapping builds the finished
 * lists from it. A new binding goes through check first and then with, which stores it without
 * testing it again. The functions keep no state: they read the mappings passed in and return new
 * values.
 */
#include "game/progress/control_slots.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "engine/input/input.h"
#include "engine/input/mapping.h"

namespace game {
namespace {

using engine::Key;

bool has(const std::vector<Key>& keys, Key k) {
  return std::find(keys.begin(), keys.end(), k) != keys.end();
}

// Null when the mapping has no such button. The pointer leads into m, so m must outlive its use.
const std::vector<Key>* buttonKeys(const engine::InputMapping& m, ControlAction a) {
  const auto* b = m.button(ControlSlots::buttonName(a));
  return b ? &b->keys : nullptr;
}

}  // namespace

// These names are compared with the mapping's button names, so they must match its spelling
// exactly. A value outside the enum gives an empty name.
std::string_view ControlSlots::buttonName(ControlAction a) {
  switch (a) {
    case ControlAction::fire:
      return "Fire1";
    case ControlAction::pause:
      return "Pause";
    case ControlAction::back:
      return "Cancel";
  }
  return {};
}

std::string_view ControlSlots::deviceName(ControlDevice d) {
  switch (d) {
    case ControlDevice::keyboard:
      return "keyboard";
    case ControlDevice::pad:
      return "pad";
    case ControlDevice::remote:
      return "remote";
  }
  return {};
}

// Mouse buttons have no slot device, so defaultKey passes over them and check refuses them for
// every slot.
std::optional<ControlDevice> ControlSlots::deviceOf(Key k) {
  switch (engine::keyDevice(k)) {
    case engine::KeyDevice::Keyboard:
      return ControlDevice::keyboard;
    case engine::KeyDevice::Pad:
      return ControlDevice::pad;
    case engine::KeyDevice::Remote:
      return ControlDevice::remote;
    case engine::KeyDevice::Pointer:
      return std::nullopt;
  }
  return std::nullopt;
}

// check asks this only after it has let a slot's own default through, so a default on this list
// can still be restored.
bool ControlSlots::reserved(Key k) {
  // Space fires while held; Escape, Backspace, Left, the pad's Back and the remote's back key
  // go back; the arrows and the d-pad move highlights; Return, keypad Enter and the pad's A
  // confirm; F11 switches fullscreen.
  switch (k) {
    case Key::None:
    case Key::Space:
    case Key::Escape:
    case Key::Backspace:
    case Key::AcBack:
    case Key::JoystickButton6:
    case Key::LeftArrow:
    case Key::RightArrow:
    case Key::UpArrow:
    case Key::DownArrow:
    case Key::PadDpadUp:
    case Key::PadDpadDown:
    case Key::PadDpadLeft:
    case Key::PadDpadRight:
    case Key::Return:
    case Key::KeypadEnter:
    case Key::JoystickButton0:
    case Key::F11:
      return true;
    default:
      return false;
  }
}

// The order of the list decides: for LeftControl, F, Mouse0 the keyboard's default is LeftControl,
// F is an extra key, and the pad has none. A missing button also gives none.
std::optional<Key> ControlSlots::defaultKey(const engine::InputMapping& base, ControlAction a,
                                            ControlDevice d) {
  if (const auto* keys = buttonKeys(base, a))
    for (const Key k : *keys)
      if (deviceOf(k) == d) return k;
  return std::nullopt;
}

std::optional<Key> ControlSlots::bound(const engine::InputMapping& base,
                                       const ControlChoices& choices, ControlAction a,
                                       ControlDevice d) {
  if (const auto& chosen = choices.at(a, d)) return chosen;
  return defaultKey(base, a, d);
}

// Builds the lists from a copy, so base stays usable for finding defaults. With LeftControl,
// Mouse0 in base and F chosen for the keyboard, the result is F, Mouse0.
engine::InputMapping ControlSlots::mapping(const engine::InputMapping& base,
                                           const ControlChoices& choices) {
  engine::InputMapping m = base;
  for (const ControlAction a : kAllControlActions) {
    auto button = std::find_if(m.buttons.begin(), m.buttons.end(),
                               [a](const auto& b) { return b.name == buttonName(a); });
    // A button the file leaves out is added even without a choice. push_back may move the list's
    // storage, so the iterator is taken anew.
    if (button == m.buttons.end()) {
      m.buttons.push_back({std::string(buttonName(a)), {}});
      button = std::prev(m.buttons.end());
    }
    std::vector<Key>& keys = button->keys;
    for (const ControlDevice d : kAllControlDevices) {
      const auto& chosen = choices.at(a, d);
      if (!chosen) continue;
      const auto def = defaultKey(base, a, d);
      if (def == chosen) continue;
      // The default is sure to be found in the copy: it was read from base's list, and the passes
      // for other devices replace only their own default.
      if (def) {
        *std::find(keys.begin(), keys.end(), *def) = *chosen;
      } else {
        keys.push_back(*chosen);
      }
    }
  }
  // Only chosen keys are taken away from this button; a key it shares with an action's untouched
  // default stays.
  const auto yielding = std::find_if(m.buttons.begin(), m.buttons.end(),
                                     [](const auto& b) { return b.name == kYieldingButton; });
  if (yielding != m.buttons.end())
    std::erase_if(yielding->keys, [&](Key k) {
      return std::any_of(
          kAllControlActions.begin(), kAllControlActions.end(), [&](ControlAction a) {
            return std::any_of(kAllControlDevices.begin(), kAllControlDevices.end(),
                               [&](ControlDevice d) { return choices.at(a, d) == k; });
          });
    });
  return m;
}

// The order of the tests decides the answer: a key of the wrong device is refused first, then one
// another action holds, and only then is the slot's own default accepted ahead of the reserved
// keys.
std::optional<ControlRefusal> ControlSlots::check(const engine::InputMapping& base,
                                                  const ControlChoices& choices, ControlAction a,
                                                  ControlDevice d, Key key) {
  if (deviceOf(key) != d) return ControlRefusal{ControlRefusal::Why::otherDevice, key};
  // Conflicts are looked up with the choices applied, so a default that another action has given
  // up is free, and its new key is taken.
  const engine::InputMapping now = mapping(base, choices);
  for (const ControlAction other : kAllControlActions) {
    if (other == a) continue;
    if (const auto* keys = buttonKeys(now, other); keys && has(*keys, key))
      return ControlRefusal{ControlRefusal::Why::taken, key, other};
  }
  if (key == defaultKey(base, a, d)) return std::nullopt;
  if (reserved(key)) return ControlRefusal{ControlRefusal::Why::reserved, key};
  // The mapping's other buttons ("Submit") and its axes are the game's own too.
  for (const auto& b : now.buttons) {
    const bool slotted = std::any_of(kAllControlActions.begin(), kAllControlActions.end(),
                                     [&](ControlAction x) { return b.name == buttonName(x); });
    if (!slotted && b.name != kYieldingButton && has(b.keys, key))
      return ControlRefusal{ControlRefusal::Why::reserved, key};
  }
  for (const auto& axis : now.axes)
    if (has(axis.negative, key) || has(axis.positive, key))
      return ControlRefusal{ControlRefusal::Why::reserved, key};
  return std::nullopt;
}

ControlChoices ControlSlots::with(const engine::InputMapping& base, ControlChoices choices,
                                  ControlAction a, ControlDevice d, Key key) {
  auto& slot = choices.at(a, d);
  if (key == defaultKey(base, a, d)) {
    // An empty slot follows the mapping file, so a later change of the default there reaches the
    // player.
    slot.reset();
  } else {
    slot = key;
  }
  return choices;
}

// Reports only keys that the default "Cancel" list lacks. With Escape as default and Q bound in
// its place, Q counts; a default key is skipped because callers such as RotateCannon::scanButton
// read those themselves.
bool ControlSlots::reboundBackDown(const engine::Input& input) {
  const auto* now = input.mapping().button(buttonName(ControlAction::back));
  if (!now) return false;
  const auto* before = input.defaultMapping().button(buttonName(ControlAction::back));
  for (const Key k : now->keys) {
    // Without a default list there is nothing to skip, and every bound key counts as the player's.
    if (before && has(before->keys, k)) continue;
    if (input.getKeyDown(k)) return true;
  }
  return false;
}

}  // namespace game
