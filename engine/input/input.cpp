#include "engine/input/input.h"

#include <algorithm>
#include <cmath>

namespace engine {

Input::Input() : mapping_(InputMapping::defaults()), defaultMapping_(mapping_) {}

bool Input::getKey(std::string_view name) const {
  const auto k = keyFromName(name);
  return k && getKey(*k);
}
bool Input::getKeyDown(std::string_view name) const {
  const auto k = keyFromName(name);
  return k && getKeyDown(*k);
}
bool Input::getKeyUp(std::string_view name) const {
  const auto k = keyFromName(name);
  return k && getKeyUp(*k);
}

bool Input::getButton(std::string_view name) const {
  if (withheld(name)) return false;
  const auto* b = mapping_.button(name);
  return b && std::any_of(b->keys.begin(), b->keys.end(),
                          [&](Key k) { return getKey(k) && !claimed(k); });
}
bool Input::getButtonDown(std::string_view name) const {
  if (withheld(name)) return false;
  const auto* b = mapping_.button(name);
  return b && std::any_of(b->keys.begin(), b->keys.end(),
                          [&](Key k) { return getKeyDown(k) && !claimed(k); });
}
bool Input::getButtonUp(std::string_view name) const {
  if (withheld(name)) return false;
  const auto* b = mapping_.button(name);
  return b && std::any_of(b->keys.begin(), b->keys.end(),
                          [&](Key k) { return getKeyUp(k) && !claimed(k); });
}

bool Input::withheld(std::string_view button) const {
  return std::find(withheldButtons_.begin(), withheldButtons_.end(), button) !=
         withheldButtons_.end();
}

float Input::getAxisRaw(std::string_view name) const {
  const auto* a = mapping_.axis(name);
  if (!a) return 0;
  float v = 0;
  for (Key k : a->negative)
    if (getKey(k) && !claimed(k)) v -= 1;
  for (Key k : a->positive)
    if (getKey(k) && !claimed(k)) v += 1;
  v = std::clamp(v, -1.0f, 1.0f);
  for (PadAxis p : a->padAxes) {
    float pv = padAxes_[static_cast<std::size_t>(p)];
    if (a->invertPad) pv = -pv;
    if (std::abs(pv) > std::abs(v)) v = pv;
  }
  return v;
}

void Input::beginFrame() {
  focusLost_ = false;
  listening_ = listenAsked_;
  listenAsked_ = false;
  heard_.reset();
  down_.fill(false);
  up_.fill(false);
  pointerEvents_.clear();
  std::erase_if(touches_, [](const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled;
  });
  for (Touch& t : touches_)
    if (t.phase == TouchPhase::Began || t.phase == TouchPhase::Moved) t.phase = TouchPhase::Stationary;
  for (int id : endNext_)
    if (Touch* t = findTouch(id)) t->phase = TouchPhase::Ended;
  endNext_.clear();
  for (std::size_t k = 0; k < kKeyCount; ++k) {
    if (!releaseNext_[k]) continue;
    releaseNext_[k] = false;
    held_[k] = false;
    up_[k] = true;
  }
}

namespace {
InputDevice deviceOf(Key k) {
  switch (keyDevice(k)) {
    case KeyDevice::Pointer:
      return InputDevice::Mouse;
    case KeyDevice::Pad:
      return InputDevice::Pad;
    case KeyDevice::Remote:
      return InputDevice::Remote;
    case KeyDevice::Keyboard:
      break;
  }
  return InputDevice::Keyboard;
}
// A stick resting a little off its centre is no press.
constexpr float kStickPress = 0.5f;
}  // namespace

void Input::keyDown(Key k) {
  const std::size_t i = index(k);
  lastDevice_ = deviceOf(k);
  if (heldBack_[i]) return;
  if (listening_ && keyDevice(k) != KeyDevice::Pointer && !held_[i]) {
    heldBack_[i] = true;
    if (!heard_) heard_ = k;
    return;
  }
  if (releaseNext_[i]) {
    // Down, up and down again within one frame: it is still held, and pressed only once.
    releaseNext_[i] = false;
    return;
  }
  if (!held_[i]) down_[i] = true;
  held_[i] = true;
}

void Input::keyUp(Key k) {
  const std::size_t i = index(k);
  if (heldBack_[i]) {
    heldBack_[i] = false;  // its press was heard, so its release is no one's either
    return;
  }
  if (down_[i] && held_[i]) {
    // Pressed within this very frame: a tap shorter than a frame still counts as a press held
    // for the whole frame (axes and "held" see it too); it lets go at the next frame.
    releaseNext_[i] = true;
    return;
  }
  if (held_[i]) up_[i] = true;
  held_[i] = false;
}

void Input::padAxis(PadAxis axis, float value) {
  padAxes_[static_cast<std::size_t>(axis)] = std::clamp(value, -1.0f, 1.0f);
  if (std::abs(value) >= kStickPress) lastDevice_ = InputDevice::Pad;
}

Touch* Input::findTouch(int id) {
  for (Touch& t : touches_)
    if (t.fingerId == id && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Cancelled)
      return &t;
  return nullptr;
}

void Input::touchEvent(int id, float x, float y, TouchPhase phase) {
  Touch* t = findTouch(id);
  if (!t) {
    if (phase != TouchPhase::Began) return;  // a move or end for a finger we never saw
    touches_.push_back({id, x, y, phase});
  } else {
    const bool beganNow = t->phase == TouchPhase::Began;
    if (beganNow && phase == TouchPhase::Ended) {
      // A tap within one frame: it began this frame for the game, and ends at the next.
      if (std::find(endNext_.begin(), endNext_.end(), id) == endNext_.end()) endNext_.push_back(id);
    } else if (beganNow && phase == TouchPhase::Began) {
      std::erase(endNext_, id);  // began, ended and began again within the frame: still down
    } else if (!(beganNow && phase == TouchPhase::Moved)) {
      // A finger that began this frame keeps "began" so the game still sees its start.
      t->phase = phase;
    }
    t->x = x;
    t->y = y;
  }
  PointerEvent::Kind kind = phase == TouchPhase::Began   ? PointerEvent::Kind::Down
                            : phase == TouchPhase::Moved ? PointerEvent::Kind::Move
                                                         : PointerEvent::Kind::Up;
  pointerEvents_.push_back({kind, x, y, id});
  pointerX_ = x;
  pointerY_ = y;
}

void Input::touchBegan(int id, float x, float y) {
  lastDevice_ = InputDevice::Touch;
  touchEvent(id, x, y, TouchPhase::Began);
}
void Input::touchMoved(int id, float x, float y) { touchEvent(id, x, y, TouchPhase::Moved); }
void Input::touchEnded(int id, float x, float y) { touchEvent(id, x, y, TouchPhase::Ended); }
void Input::touchCancelled(int id, float x, float y) {
  touchEvent(id, x, y, TouchPhase::Cancelled);
}

void Input::pointerDown(float x, float y) {
  pointerX_ = x;
  pointerY_ = y;
  pointerOnControl_ = false;  // until claimPresses says otherwise
  keyDown(Key::Mouse0);
  pointerEvents_.push_back({PointerEvent::Kind::Down, x, y, -1});
}
void Input::pointerUp(float x, float y) {
  pointerX_ = x;
  pointerY_ = y;
  keyUp(Key::Mouse0);
  pointerEvents_.push_back({PointerEvent::Kind::Up, x, y, -1});
}
void Input::pointerMove(float x, float y) {
  pointerX_ = x;
  pointerY_ = y;
  pointerEvents_.push_back({PointerEvent::Kind::Move, x, y, -1});
}

void Input::releaseAll() {
  // Let go quietly: a key the player was holding when the window lost focus was not released
  // on purpose, so it must not count as a release ("Submit" fires on one).
  held_.fill(false);
  down_.fill(false);
  releaseNext_.fill(false);
  heldBack_.fill(false);
  endNext_.clear();
  padAxes_.fill(0);
  for (Touch& t : touches_) t.phase = TouchPhase::Cancelled;
}

void Input::loseFocus() {
  releaseAll();
  focusLost_ = true;
}

void Input::claimPresses(const std::function<bool(float x, float y)>& onControl) {
  for (const PointerEvent& e : pointerEvents_) {
    if (e.kind != PointerEvent::Kind::Down) continue;
    const bool claimed = onControl(e.x, e.y);
    if (e.fingerId < 0) {
      pointerOnControl_ = claimed;
    } else if (Touch* t = findTouch(e.fingerId)) {
      t->onControl = claimed;
    }
  }
}

void Input::apply(const InputEvent& e) {
  using T = InputEvent::Type;
  switch (e.type) {
    case T::KeyDown:
    case T::PadDown: keyDown(e.key); break;
    case T::KeyUp:
    case T::PadUp: keyUp(e.key); break;
    case T::PointerDown: pointerDown(e.x, e.y); break;
    case T::PointerUp: pointerUp(e.x, e.y); break;
    case T::PointerMove: pointerMove(e.x, e.y); break;
    case T::TouchBegan: touchBegan(e.finger, e.x, e.y); break;
    case T::TouchMoved: touchMoved(e.finger, e.x, e.y); break;
    case T::TouchEnded: touchEnded(e.finger, e.x, e.y); break;
    case T::TouchCancelled: touchCancelled(e.finger, e.x, e.y); break;
    case T::PadAxisMove: padAxis(e.axis, e.value); break;
    case T::FocusLost: loseFocus(); break;
    case T::Quit: break;
  }
}

}  // namespace engine
