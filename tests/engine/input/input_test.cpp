#include "engine/input/input.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace engine

