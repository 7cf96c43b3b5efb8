/*
 * Decides which key presses a group of buttons may act on, from the frame it was shown in and a
 * latch on "Submit". Call shown() first, as it resets both.
 */
#include "game/select/key_gate.h"

#include "engine/input/input.h"
#include "engine/input/keys.h"
#include "game/progress/control_slots.h"

namespace game {

bool KeyGate::backDown(const engine::Input& input) {
  using engine::Key;
  for (const Key k :
       {Key::Escape, Key::Backspace, Key::AcBack, Key::JoystickButton1, Key::JoystickButton6})
    if (input.getKeyDown(k)) return true;
  return ControlSlots::reboundBackDown(input);
}

void KeyGate::shown(long frame, bool freshOnly) {
  freshOnly_ = freshOnly;
  shownFrame_ = frame;
  submitHeld_ = false;
}

bool KeyGate::submitReleased(const engine::Input& input, long frame) {
  // The down edge is handled before the up edge, so a press and release within one frame still
  // count as one press.
  if (input.getButtonDown("Submit") && takesKeyDowns(frame)) submitHeld_ = true;
  if (!input.getButtonUp("Submit")) return false;
  const bool counts = !freshOnly_ || submitHeld_;
  submitHeld_ = false;
  return counts;
}

}  // namespace game
