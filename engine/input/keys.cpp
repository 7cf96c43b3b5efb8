/*
 * Holds the spellings of keys, pad buttons and pad axes, and looks them up both ways by exact,
 * case-sensitive comparison. Lookups from a name give nullopt when it is unknown, leaving the
 * error message to the caller. A controller button has two spellings, one in each table: PadDpadUp
 * is "dpad up" as a key and "dpup" as a pad button.
 */
#include "engine/input/keys.h"

#include <array>
#include <string>
#include <utility>

namespace engine {
namespace {

// Indexed by the Key's value, so the order must follow the enum exactly. A name left out shifts
// those after it and still compiles, with an empty name at the end.
constexpr std::array<std::string_view, kKeyCount> kNames = {
    "none",
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "q", "r",
    "s", "t", "u", "v", "w", "x", "y", "z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "space", "return", "enter", "escape", "backspace", "tab",
    "left", "right", "up", "down",
    "left ctrl", "right ctrl", "left shift", "right shift", "left alt", "right alt",
    "f11", "pause", "ac back", "menu",
    "media play", "media rewind", "media fast forward",
    "mouse 0", "mouse 1", "mouse 2",
    "joystick button 0", "joystick button 1", "joystick button 2", "joystick button 3",
    "joystick button 4", "joystick button 5", "joystick button 6", "joystick button 7",
    "joystick button 8", "joystick button 9",
    "dpad up", "dpad down", "dpad left", "dpad right",
};

constexpr std::array<std::pair<std::string_view, Key>, 14> kPadButtons = {{
    {"a", Key::JoystickButton0},
    {"b", Key::JoystickButton1},
    {"x", Key::JoystickButton2},
    {"y", Key::JoystickButton3},
    {"leftshoulder", Key::JoystickButton4},
    {"rightshoulder", Key::JoystickButton5},
    {"back", Key::JoystickButton6},
    {"start", Key::JoystickButton7},
    {"leftstick", Key::JoystickButton8},
    {"rightstick", Key::JoystickButton9},
    {"dpup", Key::PadDpadUp},
    {"dpdown", Key::PadDpadDown},
    {"dpleft", Key::PadDpadLeft},
    {"dpright", Key::PadDpadRight},
}};

}  // namespace

// The range tests depend on the order of the enum: a key inserted between Mouse0 and Mouse2, say,
// would count as Pointer. Whatever no test claims, Key::None included, is Keyboard.
KeyDevice keyDevice(Key k) {
  if (k >= Key::Mouse0 && k <= Key::Mouse2) return KeyDevice::Pointer;
  if (k >= Key::JoystickButton0 && k <= Key::PadDpadRight) return KeyDevice::Pad;
  if (k == Key::AcBack || k == Key::Menu || (k >= Key::MediaPlay && k <= Key::MediaFastForward))
    return KeyDevice::Remote;
  return KeyDevice::Keyboard;
}

std::string_view padButtonName(Key k) {
  for (const auto& [n, key] : kPadButtons)
    if (key == k) return n;
  return {};
}

std::string_view keyName(Key k) {
  const auto i = static_cast<std::size_t>(k);
  // A value past the table, such as Key::Count, reads as "none".
  return i < kNames.size() ? kNames[i] : "none";
}

std::optional<Key> keyFromName(std::string_view name) {
  // Starts at 1 to pass over "none", so a script or mapping cannot name Key::None. The index is
  // the key: "a" is found at 1, which is Key::A.
  for (std::size_t i = 1; i < kNames.size(); ++i)
    if (kNames[i] == name) return static_cast<Key>(i);
  return std::nullopt;
}

// A further PadAxis would need its name both here and in padAxisFromName.
std::string_view padAxisName(PadAxis a) { return a == PadAxis::LeftX ? "leftx" : "lefty"; }

std::optional<PadAxis> padAxisFromName(std::string_view name) {
  if (name == "leftx") return PadAxis::LeftX;
  if (name == "lefty") return PadAxis::LeftY;
  return std::nullopt;
}

std::optional<Key> padButtonFromName(std::string_view name) {
  for (const auto& [n, k] : kPadButtons)
    if (n == name) return k;
  return std::nullopt;
}

}  // namespace engine
