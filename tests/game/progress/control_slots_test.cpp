/*
 * Checks how a player's key choices are laid over the shipped input mapping. An action has one
 * slot per device, whose default comes from the mapping; a choice replaces that default, and the
 * merged mapping is what the input then uses. The tests follow that path: finding defaults,
 * merging choices, refusing a key with a reason, dropping a choice that equals the default, and
 * telling a rebound back key from a shipped one. Expected keys are those of the real input.json,
 * so a change to its bindings or their order can change the results here.
 */
#include "game/progress/control_slots.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/input/input.h"
#include "engine/input/input_mapping_file.h"

namespace {

using engine::Key;
using game::ControlAction;
using game::ControlChoices;
using game::ControlDevice;
using game::ControlRefusal;
using game::ControlSlots;
using Why = ControlRefusal::Why;

engine::InputMapping shipped() {
  return engine::readInputMapping(std::string(CANDYBEAM_ASSET_DIR) + "/input.json");
}

// A slot's default is the first key in the button's list that belongs to the device. Fire lists
// LeftControl, Mouse0, JoystickButton2, so the pad's default is the third entry, as the mouse
// belongs to no slot. A device with no key in the list has no default, as with fire on the remote.
TEST(ControlSlots, TheDefaultsAreEachDevicesFirstKeyInTheShippedMapping) {
  const auto base = shipped();
  const auto def = [&](ControlAction a, ControlDevice d) {
    return ControlSlots::defaultKey(base, a, d);
  };
  EXPECT_EQ(def(ControlAction::fire, ControlDevice::keyboard), Key::LeftControl)
      << "the mouse button before the pad's is nobody's slot";
  EXPECT_EQ(def(ControlAction::fire, ControlDevice::pad), Key::JoystickButton2);
  EXPECT_EQ(def(ControlAction::fire, ControlDevice::remote), std::nullopt);
  EXPECT_EQ(def(ControlAction::pause, ControlDevice::keyboard), Key::P) << "P before Pause";
  EXPECT_EQ(def(ControlAction::pause, ControlDevice::pad), Key::JoystickButton7);
  EXPECT_EQ(def(ControlAction::pause, ControlDevice::remote), Key::Menu);
  EXPECT_EQ(def(ControlAction::back, ControlDevice::keyboard), Key::Escape);
  EXPECT_EQ(def(ControlAction::back, ControlDevice::pad), Key::JoystickButton1);
}

// Order in the key list matters here: F goes where LeftControl stood, at the front, and Mouse0
// keeps second place. The remote had no fire key to replace, so MediaPlay is added at the end.
// Buttons without a choice must come out unchanged, and empty choices must change nothing.
TEST(ControlSlots, AChoiceTakesTheDefaultsPlaceAndTheOtherKeysStay) {
  const auto base = shipped();
  ControlChoices c;
  c.at(ControlAction::fire, ControlDevice::keyboard) = Key::F;
  c.at(ControlAction::fire, ControlDevice::remote) = Key::MediaPlay;
  c.at(ControlAction::pause, ControlDevice::keyboard) = Key::K;
  const auto m = ControlSlots::mapping(base, c);
  EXPECT_EQ(m.button("Fire1")->keys,
            (std::vector<Key>{Key::F, Key::Mouse0, Key::JoystickButton2, Key::MediaPlay}));
  EXPECT_EQ(m.button("Pause")->keys,
            (std::vector<Key>{Key::K, Key::Pause, Key::JoystickButton7, Key::Menu}));
  EXPECT_EQ(m.button("Submit")->keys, base.button("Submit")->keys);
  EXPECT_EQ(ControlSlots::mapping(base, {}).button("Cancel")->keys, base.button("Cancel")->keys);
}

// Right Ctrl and the pad's Y could be bound before the pause screen pressed with them: a
// binding keeps them, and the pause screen's press does without them.
TEST(ControlSlots, ThePauseScreensPressGivesWayToABinding) {
  const auto base = shipped();
  EXPECT_EQ(base.button("PauseSelect")->keys,
            (std::vector<Key>{Key::RightControl, Key::JoystickButton3}));
  ControlChoices c;
  c.at(ControlAction::fire, ControlDevice::pad) = Key::JoystickButton3;
  // PauseSelect already holds RightControl, yet the key is not refused as taken: that button does
  // not block a binding.
  EXPECT_EQ(ControlSlots::check(base, {}, ControlAction::back, ControlDevice::keyboard,
                                Key::RightControl),
            std::nullopt);
  // The pad's fire key is now JoystickButton3, so it leaves PauseSelect and takes the place of
  // JoystickButton2 in Fire1. RightControl stays in PauseSelect, since these choices do not bind
  // it.
  const auto m = ControlSlots::mapping(base, c);
  EXPECT_EQ(m.button("PauseSelect")->keys, (std::vector<Key>{Key::RightControl}));
  EXPECT_EQ(m.button("Fire1")->keys,
            (std::vector<Key>{Key::LeftControl, Key::Mouse0, Key::JoystickButton3}));
}

// An empty refusal means the key is accepted. The last field names the action that already holds
// the key and is compared only when the reason is taken, so other rows leave it at its default.
struct CheckCase {
  const char* name;
  ControlAction action;
  ControlDevice device;
  Key key;
  std::optional<Why> refused;
  ControlAction other = ControlAction::fire;
};

class ControlSlotsCheck : public testing::TestWithParam<CheckCase> {};

TEST_P(ControlSlotsCheck, RefusesWithTheReason) {
  const CheckCase& c = GetParam();
  ControlChoices chosen;
  // This makes Q a taken key in every row and leaves Escape free, so one row can move back onto
  // its own default.
  chosen.at(ControlAction::back, ControlDevice::keyboard) = Key::Q;  // back moved off Escape
  const auto r = ControlSlots::check(shipped(), chosen, c.action, c.device, c.key);
  ASSERT_EQ(r.has_value(), c.refused.has_value());
  // An accepted key has no refusal to look into; the line above has already checked that the row
  // expected none.
  if (!r) return;
  EXPECT_EQ(r->why, *c.refused);
  EXPECT_EQ(r->key, c.key);
  if (r->why == Why::taken) {
    EXPECT_EQ(r->other, c.other);
  }
}

// The device is part of the answer: JoystickButton3 is free for fire on the pad but refused on the
// keyboard. A key can be taken without being a slot's key: pause has P in its slot, yet the Pause
// key beside it is refused for back. Taken also covers a default nobody chose, such as
// JoystickButton2 for fire, and a chosen key, such as Q for back. AcBack is reserved even when the
// action is back itself.
INSTANTIATE_TEST_SUITE_P(
    Cases, ControlSlotsCheck,
    testing::Values(
        CheckCase{"aFreeLetter", ControlAction::fire, ControlDevice::keyboard, Key::F, {}},
        CheckCase{
            "aFreePadButton", ControlAction::fire, ControlDevice::pad, Key::JoystickButton3, {}},
        CheckCase{"aRemoteKey", ControlAction::fire, ControlDevice::remote, Key::MediaPlay, {}},
        CheckCase{"theSlotsOwnKeyAgain", ControlAction::pause, ControlDevice::keyboard, Key::P, {}},
        CheckCase{"aReservedDefaultComesBack",
                  ControlAction::back,
                  ControlDevice::keyboard,
                  Key::Escape,
                  {}},
        CheckCase{"aPadButtonOnTheKeyboard", ControlAction::fire, ControlDevice::keyboard,
                  Key::JoystickButton3, Why::otherDevice},
        CheckCase{"aKeyOnThePad", ControlAction::pause, ControlDevice::pad, Key::F,
                  Why::otherDevice},
        CheckCase{"theMouse", ControlAction::fire, ControlDevice::keyboard, Key::Mouse1,
                  Why::otherDevice},
        CheckCase{"space", ControlAction::pause, ControlDevice::keyboard, Key::Space,
                  Why::reserved},
        CheckCase{"anArrow", ControlAction::fire, ControlDevice::keyboard, Key::UpArrow,
                  Why::reserved},
        CheckCase{"anAxisLetter", ControlAction::fire, ControlDevice::keyboard, Key::W,
                  Why::reserved},
        CheckCase{"thePadsA", ControlAction::fire, ControlDevice::pad, Key::JoystickButton0,
                  Why::reserved},
        CheckCase{"theDpad", ControlAction::back, ControlDevice::pad, Key::PadDpadLeft,
                  Why::reserved},
        CheckCase{"theRemotesBack", ControlAction::back, ControlDevice::remote, Key::AcBack,
                  Why::reserved},
        CheckCase{"pauseHasP", ControlAction::fire, ControlDevice::keyboard, Key::P, Why::taken,
                  ControlAction::pause},
        CheckCase{"pauseHasThePauseKeyBesideItsSlot", ControlAction::back, ControlDevice::keyboard,
                  Key::Pause, Why::taken, ControlAction::pause},
        CheckCase{"backHasTheChosenQ", ControlAction::fire, ControlDevice::keyboard, Key::Q,
                  Why::taken, ControlAction::back},
        CheckCase{"fireHasX", ControlAction::pause, ControlDevice::pad, Key::JoystickButton2,
                  Why::taken, ControlAction::fire},
        CheckCase{"pauseHasMenu", ControlAction::fire, ControlDevice::remote, Key::Menu, Why::taken,
                  ControlAction::pause}),
    [](const auto& p) { return std::string(p.param.name); });

// The second call starts from choices that hold JoystickButton3. Picking JoystickButton2, the
// shipped default, must empty the slot and not store the same key as a choice, so the result
// equals choices never touched.
TEST(ControlSlots, ChoosingTheDefaultClearsTheChoice) {
  const auto base = shipped();
  ControlChoices c =
      ControlSlots::with(base, {}, ControlAction::fire, ControlDevice::pad, Key::JoystickButton3);
  EXPECT_EQ(ControlSlots::bound(base, c, ControlAction::fire, ControlDevice::pad),
            Key::JoystickButton3);
  c = ControlSlots::with(base, c, ControlAction::fire, ControlDevice::pad, Key::JoystickButton2);
  EXPECT_EQ(c, ControlChoices{}) << "the file then keeps no binding for it";
}

// Where the game leaves on its own back keys it also takes the key the player bound to back,
// and nothing else: with the shipped mapping, the pad's B stays what it was there.
TEST(ControlSlots, OnlyAReboundBackKeyCountsAsOne) {
  engine::Input in;
  in.setMapping(shipped());
  // Escape and JoystickButton1 do mean back in the shipped mapping but were not rebound, and Q is
  // bound to nothing here, so all three must answer no.
  for (const Key k : {Key::Escape, Key::JoystickButton1, Key::Q}) {
    in.beginFrame();
    in.keyDown(k);
    EXPECT_FALSE(ControlSlots::reboundBackDown(in)) << engine::keyName(k);
    // Each key is let go before the next one goes down, so an answer is about one key only.
    in.keyUp(k);
  }
  ControlChoices c;
  c.at(ControlAction::back, ControlDevice::keyboard) = Key::Q;
  c.at(ControlAction::back, ControlDevice::pad) = Key::JoystickButton3;
  // The choices go in as an override on top of the shipped mapping set earlier. Q and
  // JoystickButton3, bound to back by the player, must now answer yes.
  in.overrideMapping(ControlSlots::mapping(shipped(), c));
  for (const Key k : {Key::Q, Key::JoystickButton3}) {
    in.beginFrame();
    in.beginFrame();
    in.keyDown(k);
    EXPECT_TRUE(ControlSlots::reboundBackDown(in)) << engine::keyName(k);
    in.keyUp(k);
  }
  in.beginFrame();
  in.beginFrame();
  // Rebinding the pad's slot replaced this key with JoystickButton3, so it is neither a rebound
  // key nor a back key any longer.
  in.keyDown(Key::JoystickButton1);
  EXPECT_FALSE(ControlSlots::reboundBackDown(in)) << "B is no longer back's";
}

}  // namespace
