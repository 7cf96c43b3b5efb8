#include "engine/input/input.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace engine {
namespace {

using T = InputEvent::Type;

TEST(Input, KeyGoesDownIsHeldAndGoesUpOverFrames) {
  Input in;
  in.beginFrame();
  in.keyDown(Key::Space);
  EXPECT_TRUE(in.getKeyDown(Key::Space));
  EXPECT_TRUE(in.getKey("space"));
  in.beginFrame();
  in.keyDown(Key::Space);  // still held: no second press
  EXPECT_FALSE(in.getKeyDown(Key::Space));
  EXPECT_TRUE(in.getKey(Key::Space));
  in.beginFrame();
  in.keyUp(Key::Space);
  EXPECT_TRUE(in.getKeyUp("space"));
  EXPECT_FALSE(in.getKey(Key::Space));
  in.beginFrame();
  EXPECT_FALSE(in.getKeyUp(Key::Space));
  EXPECT_FALSE(in.getKey("no such key"));
}

TEST(Input, DefaultButtonsAnswerToEveryBoundKey) {
  for (Key k : {Key::Return, Key::KeypadEnter, Key::JoystickButton0}) {
    Input in;
    in.keyDown(k);
    EXPECT_TRUE(in.getButtonDown("Submit")) << keyName(k);
  }
  for (Key k : {Key::LeftControl, Key::Mouse0, Key::JoystickButton2}) {
    Input in;
    in.keyDown(k);
    EXPECT_TRUE(in.getButton("Fire1")) << keyName(k);
  }
  Input in;
  in.pointerDown(5, 5);  // the left mouse button is mouse 0
  EXPECT_TRUE(in.getButtonDown("Fire1"));
  EXPECT_FALSE(in.getButton("Jump"));
}

TEST(Input, AxesFromKeysAndStickLargerWins) {
  Input in;
  in.keyDown(Key::A);
  EXPECT_EQ(in.getAxisRaw("Horizontal"), -1);
  in.keyDown(Key::RightArrow);  // both ways at once cancel
  EXPECT_EQ(in.getAxisRaw("Horizontal"), 0);
  in.padAxis(PadAxis::LeftX, 0.4f);
  EXPECT_FLOAT_EQ(in.getAxisRaw("Horizontal"), 0.4f);
  in.beginFrame();  // a key let go in the frame it went down stays held for that frame
  in.keyUp(Key::A);
  EXPECT_EQ(in.getAxisRaw("Horizontal"), 1);
  // The stick's y points down, the game's "Vertical" up.
  in.padAxis(PadAxis::LeftY, 0.5f);
  EXPECT_FLOAT_EQ(in.getAxisRaw("Vertical"), -0.5f);
  in.keyDown(Key::PadDpadUp);
  EXPECT_EQ(in.getAxisRaw("Vertical"), 1);
}

TEST(Input, TouchPhasesOverFramesAndPointerEventsForTheGui) {
  Input in;
  in.beginFrame();
  in.touchBegan(0, 10, 20);
  in.touchMoved(0, 11, 21);  // began this frame: still "began" for the game
  ASSERT_EQ(in.touchCount(), 1u);
  EXPECT_EQ(in.touches()[0].phase, TouchPhase::Began);
  EXPECT_EQ(in.touches()[0].x, 11);
  ASSERT_EQ(in.pointerEvents().size(), 2u);
  EXPECT_EQ(in.pointerEvents()[0].kind, PointerEvent::Kind::Down);
  EXPECT_EQ(in.pointerEvents()[0].fingerId, 0);

  in.beginFrame();
  EXPECT_EQ(in.touches()[0].phase, TouchPhase::Stationary);
  EXPECT_TRUE(in.pointerEvents().empty());
  in.touchMoved(0, 30, 40);
  EXPECT_EQ(in.touches()[0].phase, TouchPhase::Moved);

  in.beginFrame();
  in.touchEnded(0, 30, 40);
  EXPECT_EQ(in.touches()[0].phase, TouchPhase::Ended);
  EXPECT_EQ(in.pointerEvents().back().kind, PointerEvent::Kind::Up);
  in.beginFrame();
  EXPECT_EQ(in.touchCount(), 0u);
  in.touchMoved(0, 1, 1);  // a finger never seen to begin
  EXPECT_EQ(in.touchCount(), 0u);
}

TEST(Input, FocusLostLetsGoOfEverythingForOneFrame) {
  Input in;
  in.beginFrame();
  in.keyDown(Key::Return);
  in.padAxis(PadAxis::LeftX, -1);
  in.touchBegan(2, 5, 5);
  in.beginFrame();
  EXPECT_FALSE(in.focusLost());
  in.loseFocus();
  EXPECT_TRUE(in.focusLost());
  EXPECT_FALSE(in.getKey(Key::Return));
  EXPECT_FALSE(in.getKeyUp(Key::Return)) << "let go, not released: a Submit release would fire";
  EXPECT_FALSE(in.getButtonUp("Submit"));
  EXPECT_EQ(in.getAxisRaw("Horizontal"), 0);
  EXPECT_EQ(in.touches()[0].phase, TouchPhase::Cancelled);
  in.beginFrame();
  EXPECT_FALSE(in.focusLost());
  EXPECT_EQ(in.touchCount(), 0u);
}

TEST(Input, ApplyFeedsEachEventWhereItBelongs) {
  Input in;
  in.beginFrame();
  in.apply(InputEvent::keyDown(Key::Z));
  in.apply(InputEvent::padDown(Key::JoystickButton6));
  in.apply(InputEvent::padAxis(PadAxis::LeftX, 0.75f));
  in.apply(InputEvent::pointer(T::PointerDown, 100, 200));
  in.apply(InputEvent::touch(T::TouchBegan, 4, 7, 8));
  in.apply(InputEvent::quit());  // the loop's business: nothing here
  EXPECT_TRUE(in.getKeyDown(Key::Z));
  EXPECT_TRUE(in.getKeyDown(Key::JoystickButton6));
  EXPECT_FLOAT_EQ(in.getAxisRaw("Horizontal"), 0.75f);
  EXPECT_TRUE(in.getKey(Key::Mouse0));
  ASSERT_EQ(in.touchCount(), 1u);
  EXPECT_EQ(in.touches()[0].fingerId, 4);
  EXPECT_EQ(in.pointerX(), 7);
  ASSERT_EQ(in.pointerEvents().size(), 2u);
  EXPECT_EQ(in.pointerEvents()[0].fingerId, -1);

  in.beginFrame();
  in.apply(InputEvent::padUp(Key::JoystickButton6));
  in.apply(InputEvent::keyUp(Key::Z));
  in.apply(InputEvent::pointer(T::PointerUp, 100, 200));
  in.apply(InputEvent::touch(T::TouchCancelled, 4, 7, 8));
  EXPECT_TRUE(in.getKeyUp(Key::JoystickButton6));
  EXPECT_TRUE(in.getKeyUp(Key::Z));
  EXPECT_TRUE(in.getKeyUp(Key::Mouse0));
  EXPECT_EQ(in.touches()[0].phase, TouchPhase::Cancelled);
  in.apply(InputEvent::focusLost());
  EXPECT_TRUE(in.focusLost());
}

// The device of the latest press stays across frames; releases, moves and a stick resting a
// little off its centre leave it as it was.
TEST(Input, TheLastDeviceIsThatOfTheLatestPress) {
  Input in;
  EXPECT_EQ(in.lastDevice(), std::nullopt);
  const struct {
    InputEvent event;
    std::optional<InputDevice> device;
  } steps[] = {
      {InputEvent::keyDown(Key::Space), InputDevice::Keyboard},
      {InputEvent::pointer(T::PointerMove, 5, 5), InputDevice::Keyboard},
      {InputEvent::pointer(T::PointerDown, 5, 5), InputDevice::Mouse},
      {InputEvent::keyUp(Key::Space), InputDevice::Mouse},
      {InputEvent::padAxis(PadAxis::LeftX, 0.2f), InputDevice::Mouse},
      {InputEvent::padAxis(PadAxis::LeftY, -0.8f), InputDevice::Pad},
      {InputEvent::touch(T::TouchBegan, 1, 7, 8), InputDevice::Touch},
      {InputEvent::padDown(Key::JoystickButton0), InputDevice::Pad},
      {InputEvent::keyDown(Key::AcBack), InputDevice::Remote},
      {InputEvent::focusLost(), InputDevice::Remote},
  };
  for (const auto& s : steps) {
    in.beginFrame();
    in.apply(s.event);
    in.beginFrame();
    EXPECT_EQ(in.lastDevice(), s.device) << static_cast<int>(s.event.type);
  }
}

// A press and a release that arrive within one frame (a tap shorter than a frame, or both in
// one poll of the window's events) count as a press held for that frame, released at the next.
struct SameFrameTap {
  const char* name;
  InputEvent down, up;
  Key key;  ///< the key that the device's press is
};

class SameFrameTaps : public ::testing::TestWithParam<SameFrameTap> {};

TEST_P(SameFrameTaps, DownAndHeldThisFrameUpTheNext) {
  const SameFrameTap& tap = GetParam();
  Input in;
  in.beginFrame();
  in.apply(tap.down);
  in.apply(tap.up);
  EXPECT_TRUE(in.getKeyDown(tap.key));
  EXPECT_TRUE(in.getKey(tap.key));
  EXPECT_FALSE(in.getKeyUp(tap.key));
  in.beginFrame();
  EXPECT_FALSE(in.getKeyDown(tap.key));
  EXPECT_FALSE(in.getKey(tap.key));
  EXPECT_TRUE(in.getKeyUp(tap.key));
  in.beginFrame();
  EXPECT_FALSE(in.getKeyUp(tap.key));
}

INSTANTIATE_TEST_SUITE_P(
    Devices, SameFrameTaps,
    ::testing::Values(
        SameFrameTap{"Key", InputEvent::keyDown(Key::DownArrow), InputEvent::keyUp(Key::DownArrow),
                     Key::DownArrow},
        SameFrameTap{"PadButton", InputEvent::padDown(Key::PadDpadDown),
                     InputEvent::padUp(Key::PadDpadDown), Key::PadDpadDown},
        SameFrameTap{"MouseButton", InputEvent::pointer(T::PointerDown, 10, 20),
                     InputEvent::pointer(T::PointerUp, 10, 20), Key::Mouse0}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(Input, NamedButtonsAndAxesSeeATapWithinOneFrame) {
  Input in;
  in.beginFrame();
  in.keyDown(Key::DownArrow);
  in.keyUp(Key::DownArrow);
  in.keyDown(Key::Return);
  in.keyUp(Key::Return);
  in.keyDown(Key::LeftControl);
  in.keyUp(Key::LeftControl);
  EXPECT_EQ(in.getAxisRaw("Vertical"), -1) << "held for the frame of the tap";
  EXPECT_TRUE(in.getButtonDown("Submit"));
  EXPECT_TRUE(in.getButtonDown("Fire1"));
  EXPECT_TRUE(in.getButton("Fire1"));
  in.beginFrame();
  EXPECT_EQ(in.getAxisRaw("Vertical"), 0);
  EXPECT_TRUE(in.getButtonUp("Submit")) << "Submit presses on the release: it comes a frame later";
  EXPECT_FALSE(in.getButton("Fire1"));
}

TEST(Input, DownUpDownWithinOneFrameIsOnePressStillHeld) {
  Input in;
  in.beginFrame();
  in.keyDown(Key::Space);
  in.keyUp(Key::Space);
  in.keyDown(Key::Space);
  EXPECT_TRUE(in.getKeyDown(Key::Space));
  in.beginFrame();
  EXPECT_TRUE(in.getKey(Key::Space));
  EXPECT_FALSE(in.getKeyUp(Key::Space));
  // A key held from before, let go and pressed again in one frame: both show at once.
  in.keyUp(Key::Space);
  in.keyDown(Key::Space);
  EXPECT_TRUE(in.getKeyUp(Key::Space));
  EXPECT_TRUE(in.getKeyDown(Key::Space));
  EXPECT_TRUE(in.getKey(Key::Space));
}

TEST(Input, ATouchThatBeginsAndEndsWithinOneFrameBeganThenEndsTheNext) {
  Input in;
  in.beginFrame();
  in.touchBegan(0, 10, 20);
  in.touchEnded(0, 12, 22);
  ASSERT_EQ(in.touchCount(), 1u);
  EXPECT_EQ(in.touches()[0].phase, TouchPhase::Began);
  EXPECT_EQ(in.touches()[0].x, 12);
  ASSERT_EQ(in.pointerEvents().size(), 2u) << "the GUI still gets the whole tap this frame";
  EXPECT_EQ(in.pointerEvents()[1].kind, PointerEvent::Kind::Up);
  in.beginFrame();
  ASSERT_EQ(in.touchCount(), 1u);
  EXPECT_EQ(in.touches()[0].phase, TouchPhase::Ended);
  EXPECT_TRUE(in.pointerEvents().empty());
  in.beginFrame();
  EXPECT_EQ(in.touchCount(), 0u);

  // Began, ended and began again (the same finger id, a second tap) within one frame: down.
  in.touchBegan(1, 5, 5);
  in.touchEnded(1, 5, 5);
  in.touchBegan(1, 6, 6);
  in.beginFrame();
  ASSERT_EQ(in.touchCount(), 1u);
  EXPECT_EQ(in.touches()[0].phase, TouchPhase::Stationary);
  // A cancelled touch is no tap: it goes at once, and focus loss lets go of a pending end.
  in.touchCancelled(1, 6, 6);
  in.touchBegan(2, 7, 7);
  in.touchEnded(2, 7, 7);
  in.loseFocus();
  in.beginFrame();
  EXPECT_EQ(in.touchCount(), 0u);
}

TEST(Input, PressesOnAControlAreTheControlsNotTheNamedButtons) {
  const auto onLeftHalf = [](float x, float) { return x < 100; };
  Input in;
  in.beginFrame();
  in.pointerDown(50, 10);
  in.touchBegan(0, 50, 10);
  in.touchBegan(1, 150, 10);
  in.claimPresses(onLeftHalf);
  EXPECT_TRUE(in.pointerOnControl());
  EXPECT_FALSE(in.getButtonDown("Fire1"));
  EXPECT_FALSE(in.getButton("Fire1"));
  EXPECT_TRUE(in.getKeyDown(Key::Mouse0)) << "the key itself is still pressed, for the GUI";
  ASSERT_EQ(in.touchCount(), 2u);
  EXPECT_TRUE(in.touches()[0].onControl);
  EXPECT_FALSE(in.touches()[1].onControl);

  in.beginFrame();
  in.claimPresses(onLeftHalf);  // no new press: the press stays the control's
  in.pointerUp(150, 10);
  EXPECT_FALSE(in.getButtonUp("Fire1")) << "its release is the control's too";
  EXPECT_TRUE(in.touches()[0].onControl);

  in.beginFrame();
  in.pointerDown(150, 10);
  in.claimPresses(onLeftHalf);
  EXPECT_FALSE(in.pointerOnControl());
  EXPECT_TRUE(in.getButtonDown("Fire1"));
  // Unclaimed (no GUI asked): a press is the game's.
  in.beginFrame();
  in.pointerUp(150, 10);
  in.beginFrame();
  in.pointerDown(50, 10);
  EXPECT_TRUE(in.getButtonDown("Fire1"));
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// A rebind screen asks for one key: the press and its release are no one else's, and the
// listening stops by itself once a frame passes without the screen asking again.
TEST(InputListening, HearsOneKeyAndKeepsItsPressAndReleaseFromTheGame) {
  Input in;
  in.listenForKey();
  in.beginFrame();
  in.keyDown(Key::Escape);
  in.keyDown(Key::F);  // a second key in the frame is held back too, but not heard
  EXPECT_EQ(in.heardKey(), Key::Escape);
  EXPECT_FALSE(in.getKeyDown(Key::Escape));
  EXPECT_FALSE(in.getKey(Key::F));
  EXPECT_FALSE(in.getButtonDown("Cancel"));

  in.beginFrame();  // nobody asked again: listening is over, but the release is still kept
  EXPECT_EQ(in.heardKey(), std::nullopt);
  in.keyUp(Key::Escape);
  EXPECT_FALSE(in.getKeyUp(Key::Escape));
  in.keyDown(Key::Space);
  EXPECT_TRUE(in.getKeyDown(Key::Space)) << "after the listening keys reach the game again";
  EXPECT_EQ(in.heardKey(), std::nullopt);
}

TEST(InputListening, TheMouseAndKeysHeldBeforeStillBelongToTheGame) {
  Input in;
  in.beginFrame();
  in.keyDown(Key::Space);
  in.listenForKey();
  in.beginFrame();
  in.pointerDown(10, 10);
  in.keyUp(Key::Space);
  EXPECT_TRUE(in.getKeyDown(Key::Mouse0)) << "the pointer still works the screen's buttons";
  EXPECT_TRUE(in.getKeyUp(Key::Space)) << "a key held before the listening goes up as usual";
  EXPECT_EQ(in.heardKey(), std::nullopt);
}

TEST(InputListening, ATapWithinAFrameIsHeardOnceAndLetGoQuietly) {
  Input in;
  in.listenForKey();
  in.beginFrame();
  InputEvent press = InputEvent::keyDown(Key::JoystickButton3);
  press.type = InputEvent::Type::PadDown;
  InputEvent release = InputEvent::keyUp(Key::JoystickButton3);
  release.type = InputEvent::Type::PadUp;
  in.apply(press);
  in.apply(release);
  EXPECT_EQ(in.heardKey(), Key::JoystickButton3);
  in.beginFrame();
  EXPECT_FALSE(in.getKeyUp(Key::JoystickButton3));
  EXPECT_FALSE(in.getKey(Key::JoystickButton3));
}

TEST(InputListening, TheMappingInEffectCanDifferFromTheFilesAndComeBack) {
  Input in;
  InputMapping rebound = in.defaultMapping();
  rebound.buttons[1].keys = {Key::F};
  in.overrideMapping(rebound);
  in.keyDown(Key::F);
  EXPECT_TRUE(in.getButtonDown("Fire1"));
  EXPECT_EQ(in.defaultMapping().button("Fire1")->keys.front(), Key::LeftControl);
  in.overrideMapping(in.defaultMapping());
  EXPECT_FALSE(in.getButtonDown("Fire1"));
}

}  // namespace
}  // namespace engine
