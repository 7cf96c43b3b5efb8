/*
 * Looks up buttons and axes by name and supplies the built-in mapping.
 */
#include "engine/input/mapping.h"

#include "engine/input/keys.h"

namespace engine {

// Names match exactly, case included, and the first of two equal names wins. The result is null
// when there is none, and otherwise points into the vector, so adding or removing buttons can
// leave it dangling.
const InputMapping::Button* InputMapping::button(std::string_view name) const {
  for (const auto& b : buttons)
    if (b.name == name) return &b;
  return nullptr;
}

const InputMapping::Axis* InputMapping::axis(std::string_view name) const {
  for (const auto& a : axes)
    if (a.name == name) return &a;
  return nullptr;
}

InputMapping InputMapping::defaults() {
  InputMapping m;
  m.buttons = {
      {"Submit", {Key::Return, Key::KeypadEnter, Key::JoystickButton0}},
      {"Fire1", {Key::LeftControl, Key::Mouse0, Key::JoystickButton2}},
      {"Cancel", {Key::Escape, Key::JoystickButton1}},
      {"Pause", {Key::P, Key::Pause, Key::JoystickButton7, Key::Menu}},
      {"PauseSelect", {Key::RightControl, Key::JoystickButton3}},
  };
  // The fields go by position: name, negative keys, positive keys, pad axes, invertPad. Swapping
  // the two key lists would still compile and reverse the axis. Vertical alone sets invertPad,
  // since the pad's y points down.
  m.axes = {
      {"Horizontal",
       {Key::LeftArrow, Key::A, Key::PadDpadLeft},
       {Key::RightArrow, Key::D, Key::PadDpadRight},
       {PadAxis::LeftX},
       false},
      {"Vertical",
       {Key::DownArrow, Key::S, Key::PadDpadDown},
       {Key::UpArrow, Key::W, Key::PadDpadUp},
       {PadAxis::LeftY},
       true},
      // A paused level's screen: the Horizontal axis without Left Arrow, which leaves the level.
      {"PauseHorizontal",
       {Key::A, Key::PadDpadLeft},
       {Key::RightArrow, Key::D, Key::PadDpadRight},
       {PadAxis::LeftX},
       false},
  };
  return m;
}

}  // namespace engine
