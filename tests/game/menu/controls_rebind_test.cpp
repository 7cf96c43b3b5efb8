/*
 * Drives a rebinding session by hand, one input frame at a time, and checks what each outcome
 * leaves behind: the message, the slot's text, the mapping in effect and the stored settings file.
 * A test picks a slot, feeds it a key and then reads those results. The session writes through the
 * fixture's settings, so a change shows up both in the values held in memory and in settings.json.
 */
#include "game/menu/controls_rebind.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/input/input.h"
#include "game/progress/settings.h"
#include "tests/support/game_fixture.h"

namespace {

using engine::Key;
using game::ControlAction;
using game::ControlDevice;
using game::ControlsRebind;
using game::Settings;

// Both controls screens run the same session; here it is driven by hand, a frame at a time.
class ControlsRebindTest : public testing_support::GameFixture {
 protected:
  ControlsRebindTest() { settings().Load(); }
  engine::Input& in() { return engine().input(); }
  /// One frame in which `k` is pressed and let go while the session listens.
  void press(Key k) {
    // The key goes down and up inside one input frame, so the first update sees both events. The
    // second update runs in a fresh frame with no new key event.
    in().beginFrame();
    in().keyDown(k);
    in().keyUp(k);
    rebind.update(engine());
    in().beginFrame();
    rebind.update(engine());
  }
  [[nodiscard]] std::string stored() {
    std::ifstream f(engine().platform().persistentDataPath + "/settings.json");
    return {std::istreambuf_iterator<char>(f), {}};
  }
  ControlsRebind rebind;
};

TEST_F(ControlsRebindTest, APickedSlotTakesTheNextKeyAndStoresItAtOnce) {
  rebind.pick(engine(), ControlAction::fire, ControlDevice::keyboard);
  EXPECT_EQ(rebind.slotText(engine(), ControlAction::fire, ControlDevice::keyboard), "\u2026");
  press(Key::F);
  EXPECT_FALSE(rebind.listening());
  EXPECT_EQ(rebind.message(), "Fire (Keyboard): F");
  EXPECT_EQ(rebind.slotText(engine(), ControlAction::fire, ControlDevice::keyboard), "F");
  EXPECT_NE(stored().find("\"keyboard\": \"f\""), std::string::npos) << stored();
  in().beginFrame();
  in().keyDown(Key::F);
  EXPECT_TRUE(in().getButtonDown("Fire1")) << "the mapping in effect changed with it";
  in().beginFrame();
  in().keyUp(Key::F);
  in().beginFrame();
  in().keyDown(Key::LeftControl);
  EXPECT_FALSE(in().getButtonDown("Fire1")) << "the old key no longer fires";
}

TEST_F(ControlsRebindTest, RefusalsSayWhyAndChangeNothing) {
  struct Case {
    ControlAction action;
    ControlDevice device;
    Key key;
    const char* said;
  };
  // The cases share one session and one settings object. They stay independent because a refusal
  // ends the listening and leaves the bindings at their defaults for the next pick.
  for (const Case& c :
       {Case{ControlAction::fire, ControlDevice::keyboard, Key::P, "P is already Pause"},
        Case{ControlAction::pause, ControlDevice::pad, Key::JoystickButton1, "B is already Back"},
        Case{ControlAction::fire, ControlDevice::keyboard, Key::Space, "Space is kept by the game"},
        Case{ControlAction::back, ControlDevice::remote, Key::F, "F is not a Remote key"}}) {
    rebind.pick(engine(), c.action, c.device);
    press(c.key);
    EXPECT_EQ(rebind.message(), c.said);
    EXPECT_FALSE(rebind.listening());
  }
  EXPECT_EQ(settings().Values().controls, game::ControlChoices{});
  // Equal values would not reveal a save of unchanged settings; the missing file does.
  EXPECT_FALSE(std::filesystem::exists(engine().platform().persistentDataPath + "/settings.json"));
}

TEST_F(ControlsRebindTest, TheBackKeysCancelAndReachNothingElse) {
  for (const Key k : {Key::Escape, Key::Backspace, Key::JoystickButton6}) {
    rebind.pick(engine(), ControlAction::pause, ControlDevice::keyboard);
    // press() would not do here: getKeyDown has to be asked in the same frame the key went down,
    // before the session is updated.
    in().beginFrame();
    in().keyDown(k);
    EXPECT_FALSE(in().getKeyDown(k)) << "the menu or level behind must not go back on it";
    rebind.update(engine());
    EXPECT_EQ(rebind.message(), "Nothing changed");
    in().keyUp(k);
  }
  EXPECT_EQ(rebind.slotText(engine(), ControlAction::pause, ControlDevice::keyboard), "P");
}

TEST_F(ControlsRebindTest, ResetPutsEverySlotBackAndStoresIt) {
  rebind.pick(engine(), ControlAction::fire, ControlDevice::keyboard);
  press(Key::F);
  rebind.pick(engine(), ControlAction::back, ControlDevice::pad);
  // Back moves from B to Y first. Without this step the next pick would be refused, because B
  // would still belong to Back.
  press(Key::JoystickButton3);
  rebind.pick(engine(), ControlAction::fire, ControlDevice::pad);
  press(Key::JoystickButton1);  // free now that back has Y
  EXPECT_EQ(rebind.slotText(engine(), ControlAction::fire, ControlDevice::pad), "B");

  rebind.resetToDefaults(engine());
  EXPECT_EQ(rebind.message(), "Every key is back to its default");
  EXPECT_EQ(settings().Values().controls, game::ControlChoices{});
  EXPECT_EQ(in().mapping().button("Fire1")->keys, in().defaultMapping().button("Fire1")->keys);
  EXPECT_EQ(stored(), Settings::toText(settings().Values())) << "stored at once, without the field";
  EXPECT_EQ(stored().find("controls"), std::string::npos);
}

}  // namespace
