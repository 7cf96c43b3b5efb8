/*
 * Puts a FireHint beside a GuiStartCounter on one object and checks when the hint's words are
 * drawn, which words they are and when the seen flag reaches the settings file. The timing tests
 * load the scene, start the countdown through the static StartCounter, advance by single physics
 * steps and then read the GUI's draw list. The two parameterised suites need no scene: they call
 * FireHint's static text and deviceInUse with prepared controls, platform flags and input. Tests
 * that depend on drawing ask for it before loading their scene.
 */
#include "game/overlay/fire_hint.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include "game/autoplay/auto_player.h"
#include "game/lang/language.h"
#include "game/overlay/gui_pause_button.h"
#include "game/overlay/gui_start_counter.h"
#include "game/progress/settings.h"
#include "tests/game/overlay/overlay_fixture.h"

namespace {

using game::FireHint;
using game::GuiStartCounter;
using Device = FireHint::Device;
using engine::Key;
using A = game::ControlAction;
using D = game::ControlDevice;

constexpr const char* kScene = R"({"objects": [{"name": "Overlay", "components": [
  {"type": "AudioSource"},
  {"type": "GuiStartCounter", "Zvuky": ["countdown_go", "countdown_beep"]},
  {"type": "FireHint"}]}]})";

class FireHintTest : public testing_support::OverlayFixture {
 protected:
  FireHint& hint() { return *object("Overlay").getComponent<FireHint>(); }
  GuiStartCounter& counter() { return *object("Overlay").getComponent<GuiStartCounter>(); }
  /// Steps until the numeral reads `text`; false when it never does.
  bool stepUntil(const std::string& text) {
    // The text is compared before stepping, so a numeral already on screen costs no step. The
    // bound only stops a countdown that never gets there: a full one from 3 is over after 305
    // steps.
    for (int i = 0; i < 1000; ++i) {
      if (counter().counterText() == text) return true;
      step();
    }
    return false;
  }
  // Reads the file itself rather than the settings in memory, so a flag that was set but not saved
  // is noticed. A missing file gives an empty string.
  [[nodiscard]] std::string stored() {
    std::ifstream in(engine().platform().persistentDataPath + "/settings.json");
    return {std::istreambuf_iterator<char>(in), {}};
  }
  /// How many of the drawn texts are the hint's words.
  [[nodiscard]] int hintDrawn(const std::string& words = "Press Space to fire") {
    return drawnCount(words);
  }
};

TEST_F(FireHintTest, ShowsFromTheCountdownsStartUntilGoAndIsStoredAsSeen) {
  SKIP_WITHOUT_GUI();
  load(kScene);
  // No countdown runs during these steps, so they show that a loaded scene alone neither draws the
  // hint nor marks it as seen.
  step(10);
  EXPECT_FALSE(hint().showing()) << "not behind the loading screen";
  EXPECT_EQ(hintDrawn(), 0);
  EXPECT_FALSE(settings().Values().fireHintSeen);

  GuiStartCounter::StartCounter(3);
  step();
  EXPECT_EQ(counter().counterText(), "3");
  EXPECT_TRUE(hint().showing());
  EXPECT_GT(hintDrawn(), 1) << "the words and their rim";
  // The flag is already set and on disk after the first step of showing, so leaving the level
  // halfway through the countdown still counts as having seen the hint.
  EXPECT_TRUE(settings().Values().fireHintSeen);
  EXPECT_NE(stored().find("\"fireHintSeen\": true"), std::string::npos) << stored();

  // The hint has to outlast the changes of numeral: "1" comes 152 steps after "3", and "GO!",
  // which ends the hint, 76 steps later.
  ASSERT_TRUE(stepUntil("1"));
  EXPECT_GT(hintDrawn(), 1);
  ASSERT_TRUE(stepUntil("GO!"));
  EXPECT_FALSE(hint().showing());
  EXPECT_EQ(hintDrawn(), 0) << "gone at \"GO!\"";
  EXPECT_GT(drawnCount("GO!"), 0);

  // A countdown started again in the same level shows no hint either.
  GuiStartCounter::StartCounter(3);
  step();
  EXPECT_FALSE(hint().showing());
}

TEST_F(FireHintTest, ASecondStartShowsNone) {
  SKIP_WITHOUT_GUI();
  load(kScene);
  GuiStartCounter::StartCounter(3);
  step();
  ASSERT_TRUE(hint().showing());

  loadAs("Level2", kScene);
  GuiStartCounter::StartCounter(3);
  step();
  // The numeral proves that this countdown really runs, so the missing hint is due to the flag
  // kept in the settings, not to a counter that never started. The FireHint itself is a new one in
  // the new scene.
  EXPECT_EQ(counter().counterText(), "3");
  EXPECT_FALSE(hint().showing());
  EXPECT_EQ(hintDrawn(), 0);
}

TEST_F(FireHintTest, AStoredSeenFlagShowsNoneAndTheBotIsNeverTold) {
  SKIP_WITHOUT_GUI();
  // The stream is a temporary, destroyed at the end of this statement, which flushes and closes
  // the file before Load reads it.
  std::ofstream(engine().platform().persistentDataPath + "/settings.json")
      << R"({"version": 1, "fireHintSeen": true})";
  settings().Load();
  load(kScene);
  GuiStartCounter::StartCounter(3);
  step();
  EXPECT_FALSE(hint().showing());

  // Without removing the file and loading again, the stored flag alone would hide the hint and the
  // AutoPlayer half of the test would prove nothing.
  std::filesystem::remove(engine().platform().persistentDataPath + "/settings.json");
  settings().Load();  // a player who has not seen it
  engine().addModule(std::make_unique<game::AutoPlayer>(engine()));
  loadAs("Level1", kScene);
  GuiStartCounter::StartCounter(3);
  step();
  EXPECT_FALSE(hint().showing());
  EXPECT_FALSE(settings().Values().fireHintSeen) << "the player has not seen it yet";
}

TEST_F(FireHintTest, HidesWhilePausedAndFollowsTheDeviceInHand) {
  SKIP_WITHOUT_GUI();
  load(kScene);
  GuiStartCounter::StartCounter(3);
  step();
  // The flag is static, so the hint obeys it although this scene has no GuiPauseButton. Pausing
  // hides the words without ending the hint: they are drawn again one step after the flag is
  // cleared, within the same countdown.
  game::GuiPauseButton::IsPause = true;
  step();
  EXPECT_EQ(hintDrawn(), 0);
  game::GuiPauseButton::IsPause = false;
  step();
  EXPECT_GT(hintDrawn(), 1);

  // A click (away from every button) during the countdown: the hint speaks of the mouse now.
  click(900, 900);
  EXPECT_EQ(hint().text(), "Click to fire");
  EXPECT_GT(hintDrawn("Click to fire"), 1);
}

struct TextCase {
  const char* name;
  Device device;
  std::optional<Key> bound;  ///< the fire key the player chose for the device's slot
  // Where `bound` is stored, which need not belong to `device`. A pad button in the pad slot must
  // leave the keyboard's words at "Press Space to fire".
  D slot;
  const char* en;
  const char* de;
};

class FireHintTextTest : public FireHintTest, public testing::WithParamInterface<TextCase> {};

TEST_P(FireHintTextTest, NamesTheKeyTheDeviceFiresWith) {
  const TextCase& c = GetParam();
  game::ControlChoices controls;
  // With no key in the row, the choices stay as constructed and the words name the device's
  // default key, such as Space or A.
  if (c.bound) controls.at(A::fire, c.slot) = c.bound;
  EXPECT_EQ(FireHint::text(strings(), c.device, controls), c.en);
  // The language changes between two calls with the same device and controls, so the second result
  // shows that the words are looked up anew and not kept from the first.
  language().Apply("de");
  EXPECT_EQ(FireHint::text(strings(), c.device, controls), c.de);
}

// The rebound rows change only the key's name: JoystickButton3 turns "Press A to fire" into "Press
// Y to fire". The mouse row binds F in the keyboard slot and still expects "Click to fire",
// because a click or tap is described without naming a key.
INSTANTIATE_TEST_SUITE_P(
    Devices, FireHintTextTest,
    testing::Values(
        TextCase{"keyboard",
                 Device::keyboard,
                 {},
                 D::keyboard,
                 "Press Space to fire",
                 "Zum Feuern Leertaste drücken"},
        TextCase{"keyboardRebound", Device::keyboard, Key::LeftShift, D::keyboard,
                 "Press Left Shift to fire", "Zum Feuern Umschalt links drücken"},
        TextCase{"keyboardOtherSlotsBound", Device::keyboard, Key::JoystickButton3, D::pad,
                 "Press Space to fire", "Zum Feuern Leertaste drücken"},
        TextCase{"pad", Device::pad, {}, D::pad, "Press A to fire", "Zum Feuern A drücken"},
        TextCase{"padRebound", Device::pad, Key::JoystickButton3, D::pad, "Press Y to fire",
                 "Zum Feuern Y drücken"},
        TextCase{
            "remote", Device::remote, {}, D::remote, "Press OK to fire", "Zum Feuern OK drücken"},
        TextCase{"remoteRebound", Device::remote, Key::MediaPlay, D::remote, "Press Play to fire",
                 "Zum Feuern Wiedergabe drücken"},
        TextCase{"mouse", Device::mouse, Key::F, D::keyboard, "Click to fire",
                 "Zum Feuern klicken"},
        TextCase{"touch", Device::touch, {}, D::keyboard, "Tap to fire", "Zum Feuern tippen"}),
    [](const auto& p) { return std::string(p.param.name); });

struct DeviceCase {
  const char* name;
  // These decide the device while nothing has been pressed. Television outranks android: with both
  // set the answer is the remote, with android alone touch, and with neither the keyboard.
  bool television, android;
  std::optional<engine::InputEvent> press;  ///< the latest press, if any
  Device expected;
};

class FireHintDeviceTest : public FireHintTest, public testing::WithParamInterface<DeviceCase> {};

TEST_P(FireHintDeviceTest, IsTheLatestPressesElseThePlatforms) {
  const DeviceCase& c = GetParam();
  engine().platform().television = c.television;
  engine().platform().android = c.android;
  engine().input().beginFrame();
  // The event goes straight into the input state and no engine frame runs, so deviceInUse has to
  // answer from the input and platform alone.
  if (c.press) engine().input().apply(*c.press);
  EXPECT_EQ(FireHint::deviceInUse(engine()), c.expected);
}

using E = engine::InputEvent;
// The same key can mean different devices: Return is the keyboard on the desktop but the remote on
// a television, while Menu means the remote even where television is false. Pad input wins over
// the platform's default, and a stick pushed to 1 counts just as a button does.
INSTANTIATE_TEST_SUITE_P(
    Presses, FireHintDeviceTest,
    testing::Values(
        DeviceCase{"desktop", false, false, std::nullopt, Device::keyboard},
        DeviceCase{"television", true, true, std::nullopt, Device::remote},
        DeviceCase{"phone", false, true, std::nullopt, Device::touch},
        DeviceCase{"keyboard", false, false, E::keyDown(Key::Return), Device::keyboard},
        DeviceCase{"remoteCentreOnATelevision", true, true, E::keyDown(Key::Return),
                   Device::remote},
        DeviceCase{"remotesOwnKey", false, true, E::keyDown(Key::Menu), Device::remote},
        DeviceCase{"mouse", false, false, E::pointer(E::Type::PointerDown, 3, 4), Device::mouse},
        DeviceCase{"touchOnTheDesktop", false, false, E::touch(E::Type::TouchBegan, 1, 3, 4),
                   Device::touch},
        DeviceCase{"padOnATelevision", true, true, E::padDown(Key::JoystickButton0), Device::pad},
        DeviceCase{"padOnAPhone", false, true, E::padAxis(engine::PadAxis::LeftX, 1), Device::pad}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
