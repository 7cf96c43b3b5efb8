/*
 * Feeds hand-built SDL events to SdlEventTranslator and checks the engine events that come out,
 * written as script lines. The builders fill only the fields a case needs and leave the rest zero.
 * The translator remembers fingers, sticks and held pad buttons from one event to the next, so the
 * order within each list matters. Removing a controller goes through controllerRemoved and not
 * through translate.
 */
#include "engine/platform/sdl_event_translator.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input_script.h"

namespace engine {
namespace {

// SDL sets repeat to nonzero on the key-downs it sends while a key is held; the default 0 is a
// first press.
SDL_Event key(Uint32 type, SDL_Keycode code, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = code;
  e.key.repeat = repeat;
  return e;
}

// SDL_TOUCH_MOUSEID in which marks a mouse event that SDL made from a touch.
SDL_Event mouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  e.button.which = which;
  return e;
}

SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  e.motion.which = which;
  return e;
}

SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event padButton(Uint32 type, SDL_JoystickID pad, Uint8 button) {
  SDL_Event e{};
  e.type = type;
  e.cbutton.which = pad;
  e.cbutton.button = button;
  return e;
}

SDL_Event padAxis(SDL_JoystickID pad, Uint8 axis, Sint16 value) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.which = pad;
  e.caxis.axis = axis;
  e.caxis.value = value;
  return e;
}

SDL_Event windowEvent(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

SDL_Event plain(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  return e;
}

/// Feeds the events through a translator for a 640x360 window drawn at 1280x720 pixels and
/// gives what came out as script lines (frame 0).
class Translate : public ::testing::Test {
 protected:
  // Pixels are twice the window units both ways, so a mouse at 100, 50 must come out at 200, 100.
  Translate() { t.setSizes(640, 360, 1280, 720); }
  // An SDL event may add nothing to out, so the result can be shorter than the input. The
  // translator keeps its state after the call, and a test can go on with t.
  std::vector<std::string> operator()(const std::vector<SDL_Event>& events) {
    std::vector<InputEvent> out;
    for (const SDL_Event& e : events) t.translate(e, out);
    std::vector<std::string> lines;
    // Frame 0 makes the line start with "0 ", and substr(2) drops just that; a frame of two digits
    // would leave a space behind.
    for (const InputEvent& e : out) lines.push_back(InputScript::formatLine(0, e).substr(2));
    return lines;
  }
  SdlEventTranslator t;
};

using Lines = std::vector<std::string>;

// Seven events give five lines: the repeat and F1 add nothing.
TEST_F(Translate, KeysByTheirEngineNamesFirstPressOnly) {
  EXPECT_EQ(
      (*this)({key(SDL_KEYDOWN, SDLK_LCTRL), key(SDL_KEYDOWN, SDLK_LCTRL, 1),
               key(SDL_KEYUP, SDLK_LCTRL), key(SDL_KEYDOWN, SDLK_KP_ENTER),
               key(SDL_KEYDOWN, SDLK_F1), key(SDL_KEYDOWN, SDLK_7), key(SDL_KEYDOWN, SDLK_w)}),
      (Lines{"key-down left ctrl", "key-up left ctrl", "key-down enter", "key-down 7",
             "key-down w"}));
}

// The release must map to the same key as the press, or escape would stay held after the back key
// goes up.
TEST_F(Translate, PhoneAndTvKeysCountAsTheOnesTheGameKnows) {
  EXPECT_EQ((*this)({key(SDL_KEYDOWN, SDLK_AC_BACK), key(SDL_KEYUP, SDLK_AC_BACK),
                     key(SDL_KEYDOWN, SDLK_SELECT), key(SDL_KEYDOWN, SDLK_MENU),
                     key(SDL_KEYDOWN, SDLK_PAUSE)}),
            (Lines{"key-down escape", "key-up escape", "key-down return", "key-down menu",
                   "key-down pause"}));
}

// The last two events stem from a touch, which SDL also reports as finger events; passing them on
// would count it twice.
TEST_F(Translate, MouseInOutputPixelsAndTouchMadeMouseDropped) {
  EXPECT_EQ((*this)({mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 50),
                     mouseMotion(101, 51), mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 102, 52),
                     mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 0, 0),
                     mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 0, 0),
                     mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1, SDL_TOUCH_MOUSEID),
                     mouseMotion(3, 3, SDL_TOUCH_MOUSEID)}),
            (Lines{"pointer-down 200 100", "pointer-move 202 102", "pointer-up 204 104",
                   "key-down mouse 1", "key-up mouse 2"}));
}

// Finger 9001 gets id 0 and 77 gets 1; once 9001 lifts, 555 takes 0. Positions are fractions of
// the pixel size: 0.5 * 1280 = 640 and 0.25 * 720 = 180.
TEST_F(Translate, FingersGetSmallIdsAndScreenPixels) {
  EXPECT_EQ(
      (*this)({finger(SDL_FINGERDOWN, 9001, 0.5f, 0.25f), finger(SDL_FINGERDOWN, 77, 0.0f, 1.0f),
               finger(SDL_FINGERMOTION, 9001, 0.75f, 0.5f), finger(SDL_FINGERUP, 9001, 0.75f, 0.5f),
               finger(SDL_FINGERMOTION, 12345, 0.1f, 0.1f),  // never went down
               finger(SDL_FINGERDOWN, 555, 0.1f, 0.1f)}),    // takes the freed id
      (Lines{"touch-began 0 640 180", "touch-began 1 0 720", "touch-moved 0 960 360",
             "touch-ended 0 960 360", "touch-began 0 128 72"}));
}

// An axis line comes only when the resulting value changes: 3000 is still rest, and -32767 gives
// -1 again after -32768. A zone of 6553 fits the 0.5: (19660 - 6553) / (32767 - 6553) = 13107 /
// 26214. The guide button and the trigger give nothing.
TEST_F(Translate, ControllerButtonsAndStickWithDeadZone) {
  EXPECT_EQ((*this)({padButton(SDL_CONTROLLERBUTTONDOWN, 3, SDL_CONTROLLER_BUTTON_A),
                     padButton(SDL_CONTROLLERBUTTONDOWN, 3, SDL_CONTROLLER_BUTTON_BACK),
                     padButton(SDL_CONTROLLERBUTTONUP, 3, SDL_CONTROLLER_BUTTON_A),
                     padButton(SDL_CONTROLLERBUTTONDOWN, 3, SDL_CONTROLLER_BUTTON_DPAD_LEFT),
                     padButton(SDL_CONTROLLERBUTTONDOWN, 3, SDL_CONTROLLER_BUTTON_GUIDE),
                     padAxis(3, SDL_CONTROLLER_AXIS_LEFTX, 3000),    // resting jitter
                     padAxis(3, SDL_CONTROLLER_AXIS_LEFTX, -32768),  // all the way left
                     padAxis(3, SDL_CONTROLLER_AXIS_LEFTX, -32767),  // the same, again
                     padAxis(3, SDL_CONTROLLER_AXIS_LEFTY, 19660),   // 0.6 -> halfway past the zone
                     padAxis(3, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767),
                     padAxis(3, SDL_CONTROLLER_AXIS_LEFTY, -1000)}),  // back to rest
            (Lines{"pad-down a", "pad-down back", "pad-up a", "pad-down dpleft",
                   "pad-axis leftx -1", "pad-axis lefty 0.5", "pad-axis lefty 0"}));
}

TEST_F(Translate, ARemovedControllerLetsGoOfWhatItHeld) {
  (void)(*this)({padButton(SDL_CONTROLLERBUTTONDOWN, 1, SDL_CONTROLLER_BUTTON_X),
                 padButton(SDL_CONTROLLERBUTTONDOWN, 2, SDL_CONTROLLER_BUTTON_Y),
                 padAxis(1, SDL_CONTROLLER_AXIS_LEFTY, 32767)});
  std::vector<InputEvent> out;
  // Only pad 1 lets go: its X button and its stick, while the Y held on pad 2 stays down. Without
  // these events the game would see them held for good.
  t.controllerRemoved(1, out);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0], InputEvent::padUp(Key::JoystickButton2));
  EXPECT_EQ(out[1], InputEvent::padAxis(PadAxis::LeftY, 0));
  // Emptied first, as out still holds the two events from before; the second removal must find
  // nothing left to release.
  out.clear();
  t.controllerRemoved(1, out);
  EXPECT_TRUE(out.empty());
}

// Going to the background counts as losing focus, hence the second focus-lost; gaining focus adds
// no line.
TEST_F(Translate, FocusLossAndQuit) {
  EXPECT_EQ((*this)({finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f), windowEvent(SDL_WINDOWEVENT_FOCUS_LOST),
                     finger(SDL_FINGERUP, 5, 0.5f, 0.5f),  // its touch was cancelled already
                     windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), plain(SDL_APP_WILLENTERBACKGROUND),
                     plain(SDL_QUIT)}),
            (Lines{"touch-began 0 640 360", "focus-lost", "focus-lost", "quit"}));
}

}  // namespace
}  // namespace engine
