#pragma once

#include "engine/input/keys.h"

namespace engine {

/// One thing the player did, as the platform reports it and an input script spells it. Every
/// way into Input that a run can record and replay goes through one of these.
struct InputEvent {
  // clang-format off
  enum class Type : unsigned char {
    KeyDown, KeyUp,
    PointerDown, PointerUp, PointerMove,
    TouchBegan, TouchMoved, TouchEnded, TouchCancelled,
    PadDown, PadUp, PadAxisMove,
    FocusLost,  ///< the window lost focus or the app went to the background
    Quit,
  };
  // clang-format on
  Type type = Type::KeyDown;
  Key key = Key::None;  ///< keys; for pad buttons the controller's key (A is joystick button 0)
  PadAxis axis = PadAxis::LeftX;
  int finger = 0;      ///< touches
  float x = 0, y = 0;  ///< pointer and touches, screen pixels
  float value = 0;     ///< pad axis, -1..1

  static InputEvent keyDown(Key k) { return {Type::KeyDown, k}; }
  static InputEvent keyUp(Key k) { return {Type::KeyUp, k}; }
  static InputEvent pointer(Type t, float px, float py) {
    InputEvent e{t};
    e.x = px;
    e.y = py;
    return e;
  }
  static InputEvent touch(Type t, int id, float px, float py) {
    InputEvent e = pointer(t, px, py);
    e.finger = id;
    return e;
  }
  static InputEvent padDown(Key k) { return {Type::PadDown, k}; }
  static InputEvent padUp(Key k) { return {Type::PadUp, k}; }
  static InputEvent padAxis(PadAxis a, float v) {
    InputEvent e{Type::PadAxisMove};
    e.axis = a;
    e.value = v;
    return e;
  }
  static InputEvent focusLost() { return {Type::FocusLost}; }
  static InputEvent quit() { return {Type::Quit}; }

  friend bool operator==(const InputEvent&, const InputEvent&) = default;
};

}  // namespace engine
