/*
 * Turns each SDL event into zero or more input events, appended to the caller's list. Positions
 * are scaled by the sizes last given to setSizes, so that must be called again whenever the window
 * or the drawable changes. Between events it remembers which fingers are down, which buttons each
 * controller holds and the last stick value sent; this pairs later events with earlier ones and
 * drops repeats. Losing focus forgets all of that, while removing a controller releases only what
 * that one held.
 */
#include "engine/platform/sdl_event_translator.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine {

void SdlEventTranslator::setSizes(int windowWidth, int windowHeight, int outputWidth,
                                  int outputHeight) {
  // At least 1, so that the mouse scaling never divides by zero.
  windowWidth_ = std::max(windowWidth, 1);
  windowHeight_ = std::max(windowHeight, 1);
  outputWidth_ = std::max(outputWidth, 1);
  outputHeight_ = std::max(outputHeight, 1);
}

// On a high-density screen the window's coordinates are not pixels; the game works in pixels.
float SdlEventTranslator::mouseX(std::int32_t x) const {
  // In a window 800 wide with an output of 1600, x = 300 becomes 300 * 1600 / 800 = 600.
  return static_cast<float>(x) * static_cast<float>(outputWidth_) /
         static_cast<float>(windowWidth_);
}
float SdlEventTranslator::mouseY(std::int32_t y) const {
  return static_cast<float>(y) * static_cast<float>(outputHeight_) /
         static_cast<float>(windowHeight_);
}

std::optional<Key> SdlEventTranslator::keyFromSdl(std::int32_t code) {
  // SDL's letter codes are consecutive, and the engine's keys from Key::A must be too: SDLK_c is 2
  // past SDLK_a and gives Key::A + 2. The digits below rely on the same order from Key::Alpha0.
  if (code >= SDLK_a && code <= SDLK_z)
    return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
  if (code >= SDLK_0 && code <= SDLK_9)
    return static_cast<Key>(static_cast<int>(Key::Alpha0) + (code - SDLK_0));
  // clang-format off
  switch (code) {
    case SDLK_SPACE: return Key::Space;
    case SDLK_RETURN: return Key::Return;
    // A TV remote's centre button arrives as "select": it confirms like Return.
    case SDLK_SELECT: return Key::Return;
    case SDLK_KP_ENTER: return Key::KeypadEnter;
    case SDLK_ESCAPE: return Key::Escape;
    // The phone's and the TV's back key: the game treats it as Escape.
    case SDLK_AC_BACK: return Key::Escape;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_TAB: return Key::Tab;
    case SDLK_LEFT: return Key::LeftArrow;
    case SDLK_RIGHT: return Key::RightArrow;
    case SDLK_UP: return Key::UpArrow;
    case SDLK_DOWN: return Key::DownArrow;
    case SDLK_LCTRL: return Key::LeftControl;
    case SDLK_RCTRL: return Key::RightControl;
    case SDLK_LSHIFT: return Key::LeftShift;
    case SDLK_RSHIFT: return Key::RightShift;
    case SDLK_LALT: return Key::LeftAlt;
    case SDLK_RALT: return Key::RightAlt;
    case SDLK_F11: return Key::F11;
    case SDLK_PAUSE: return Key::Pause;
    // A TV remote's menu key (and a keyboard's): the game pauses on it.
    case SDLK_MENU: return Key::Menu;
    // A TV remote's play and winding keys, free for the player to bind.
    case SDLK_AUDIOPLAY: return Key::MediaPlay;
    case SDLK_AUDIOREWIND: return Key::MediaRewind;
    case SDLK_AUDIOFASTFORWARD: return Key::MediaFastForward;
    // translate() sends nothing for a key that ends up here.
    default: return std::nullopt;
  }
  // clang-format on
}

// Face buttons, shoulders, back, start and stick clicks become numbered joystick buttons, while
// the d-pad has keys of its own. Others, such as the guide button, give nothing.
std::optional<Key> SdlEventTranslator::keyFromControllerButton(int button) {
  // clang-format off
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return Key::JoystickButton0;
    case SDL_CONTROLLER_BUTTON_B: return Key::JoystickButton1;
    case SDL_CONTROLLER_BUTTON_X: return Key::JoystickButton2;
    case SDL_CONTROLLER_BUTTON_Y: return Key::JoystickButton3;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return Key::JoystickButton4;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return Key::JoystickButton5;
    case SDL_CONTROLLER_BUTTON_BACK: return Key::JoystickButton6;
    case SDL_CONTROLLER_BUTTON_START: return Key::JoystickButton7;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return Key::JoystickButton8;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return Key::JoystickButton9;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return Key::PadDpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return Key::PadDpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return Key::PadDpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return Key::PadDpadRight;
    default: return std::nullopt;
  }
  // clang-format on
}

void SdlEventTranslator::lostFocus(std::vector<InputEvent>& out) {
  // The input lets go of everything; so does our own bookkeeping.
  fingers_.clear();
  // A button still held sends its padUp when it is let go later, because translate() does not ask
  // for an entry here. A stick counts as 0 again, so its next movement off centre is sent even if
  // the value is the one sent before.
  padHeld_.clear();
  padAxes_.clear();
  out.push_back(InputEvent::focusLost());
}

// The caller must call this itself when a controller goes: translate() does nothing with SDL's
// removal event. An instance that never sent anything is simply not found.
void SdlEventTranslator::controllerRemoved(std::int32_t instance, std::vector<InputEvent>& out) {
  if (const auto it = padHeld_.find(instance); it != padHeld_.end()) {
    for (Key k : it->second) out.push_back(InputEvent::padUp(k));
    padHeld_.erase(it);
  }
  // A controller can have two entries, one for each direction of the stick, so the whole map is
  // walked. erase() returns the next entry, hence the step forward only in the other branch.
  for (auto it = padAxes_.begin(); it != padAxes_.end();) {
    if (it->first.first == instance) {
      // An axis already at 0 has been reported as centred and needs no further event.
      if (it->second != 0)
        out.push_back(InputEvent::padAxis(
            it->first.second == SDL_CONTROLLER_AXIS_LEFTX ? PadAxis::LeftX : PadAxis::LeftY, 0));
      it = padAxes_.erase(it);
    } else {
      ++it;
    }
  }
}

void SdlEventTranslator::translate(const SDL_Event& e, std::vector<InputEvent>& out) {
  using T = InputEvent::Type;
  switch (e.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
      out.push_back(InputEvent::quit());
      break;
    // Handled like a lost focus, since releases made while the app is away may not reach it.
    case SDL_APP_WILLENTERBACKGROUND:
      lostFocus(out);
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) lostFocus(out);
      break;

    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (e.key.repeat) break;  // held keys stay held; the game wants the first press only
      const auto k = keyFromSdl(e.key.keysym.sym);
      if (!k) break;
      out.push_back(e.type == SDL_KEYDOWN ? InputEvent::keyDown(*k) : InputEvent::keyUp(*k));
      break;
    }

    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      switch (e.button.button) {
        case SDL_BUTTON_LEFT:
          out.push_back(InputEvent::pointer(down ? T::PointerDown : T::PointerUp,
                                            mouseX(e.button.x), mouseY(e.button.y)));
          break;
        // The right and middle buttons act as keys, so they carry no position; only the left one
        // is the pointer.
        case SDL_BUTTON_RIGHT:
          out.push_back(down ? InputEvent::keyDown(Key::Mouse1) : InputEvent::keyUp(Key::Mouse1));
          break;
        case SDL_BUTTON_MIDDLE:
          out.push_back(down ? InputEvent::keyDown(Key::Mouse2) : InputEvent::keyUp(Key::Mouse2));
          break;
        default:
          break;
      }
      break;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      out.push_back(InputEvent::pointer(T::PointerMove, mouseX(e.motion.x), mouseY(e.motion.y)));
      break;

    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // SDL gives finger positions as fractions of the window, so they scale by the output size
      // alone: 0.25 on an output 1920 wide is 480.
      const float x = e.tfinger.x * static_cast<float>(outputWidth_);
      const float y = e.tfinger.y * static_cast<float>(outputHeight_);
      const std::int64_t sdlId = e.tfinger.fingerId;
      auto it = fingers_.find(sdlId);
      if (e.type == SDL_FINGERDOWN) {
        if (it != fingers_.end()) break;  // a second "down" for a finger already down
        // The lowest id not in use, so ids stay small and read well in a script.
        int id = 0;
        // With ids 0, 1 and 2 down, lifting 1 leaves a gap that the next finger fills. The search
        // ends because only finitely many ids are in use.
        while (std::any_of(fingers_.begin(), fingers_.end(),
                           [&](const auto& f) { return f.second == id; }))
          ++id;
        fingers_[sdlId] = id;
        out.push_back(InputEvent::touch(T::TouchBegan, id, x, y));
      } else if (it != fingers_.end()) {
        // Copied out before the entry is erased, which would leave `it` invalid. A finger that is
        // not in the map, such as one still down after a lost focus, sends nothing until it
        // touches again.
        const int id = it->second;
        if (e.type == SDL_FINGERUP) {
          fingers_.erase(it);
          out.push_back(InputEvent::touch(T::TouchEnded, id, x, y));
        } else {
          out.push_back(InputEvent::touch(T::TouchMoved, id, x, y));
        }
      }
      break;
    }

    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const auto k = keyFromControllerButton(e.cbutton.button);
      if (!k) break;
      auto& held = padHeld_[e.cbutton.which];
      if (e.type == SDL_CONTROLLERBUTTONDOWN) {
        // Listed once even if "down" comes twice, so controllerRemoved() releases it once; the
        // padDown below is sent each time.
        if (std::find(held.begin(), held.end(), *k) == held.end()) held.push_back(*k);
        out.push_back(InputEvent::padDown(*k));
      } else {
        std::erase(held, *k);
        out.push_back(InputEvent::padUp(*k));
      }
      break;
    }
    case SDL_CONTROLLERAXISMOTION: {
      const int axis = e.caxis.axis;
      if (axis != SDL_CONTROLLER_AXIS_LEFTX && axis != SDL_CONTROLLER_AXIS_LEFTY) break;
      // SDL's range reaches -32768, which would come out slightly below -1 without the clamp.
      const float raw = std::clamp(static_cast<float>(e.caxis.value) / 32767.0f, -1.0f, 1.0f);
      // Rescaled so the value grows from 0 at the edge of the dead zone instead of jumping to 0.2:
      // a raw 0.6 gives (0.6 - 0.2) / 0.8 = 0.5, and a full 1 stays 1. The sign is put back below,
      // where adding 0.0f also turns a negative zero into a plain 0.
      const float mag =
          std::abs(raw) < kDeadZone ? 0.0f : (std::abs(raw) - kDeadZone) / (1 - kDeadZone);
      // Hundredths: a resting stick's jitter sends nothing, and a record stays short.
      const float v = std::round(std::copysign(mag, raw) * 100.0f) / 100.0f + 0.0f;
      // A first lookup creates the entry at 0, so a stick that starts at rest sends nothing.
      // Comparing floats exactly works here because both values went through the same rounding.
      float& last = padAxes_[{e.caxis.which, axis}];
      if (v == last) break;
      last = v;
      out.push_back(InputEvent::padAxis(
          axis == SDL_CONTROLLER_AXIS_LEFTX ? PadAxis::LeftX : PadAxis::LeftY, v));
      break;
    }
    default:
      break;
  }
}

}  // namespace engine
