/*
 * Checks the words and the rebinding flow behind the controls screen: the order, ids and key names
 * of the slots, the message line as a slot listens, is bound, closed and reset, and the texts in
 * another language. The tests talk to short-lived models that share the fixture's engine and
 * rebind object, so what one call starts, the next one sees.
 */
#include "game/screens/controls_model.h"

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "game/menu/controls_rebind.h"
#include "game/progress/settings.h"
#include "tests/support/game_fixture.h"

namespace {

using engine::Key;
using game::ControlAction;
using game::ControlDevice;
using game::ControlSlot;
using game::ControlsModel;

class ControlsModelTest : public testing_support::GameFixture {
 protected:
  ControlsModelTest() { settings().Load(); }
  // Builds a new model on each call. Listening, binding and messages therefore have to live
  // outside the model, in what it is given here, or model().listen() would be forgotten by the
  // next model().slotText().
  ControlsModel model() { return {engine(), rebind}; }
  /// One frame in which `k` is pressed and let go while the screen shows, and the next.
  void press(Key k) {
    engine::Input& in = engine().input();
    // Press and release both fall between two beginFrame calls, so the first update sees a whole
    // tap and the second a frame with no new key.
    in.beginFrame();
    in.keyDown(k);
    in.keyUp(k);
    model().update();
    in.beginFrame();
    model().update();
  }
  /// Every slot's text, in the model's order.
  std::vector<std::string> slotTexts() {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < ControlsModel::kSlotCount; ++i)
      out.push_back(model().slotText(ControlsModel::slot(i)));
    return out;
  }
  game::ControlsRebind rebind;
};

struct SlotRow {
  ControlAction action;
  ControlDevice device;
  const char* id;
  const char* text;  // the mapping file's key, or the unbound mark
};

// The rows run by action and then by device, three devices to an action, so a slot's index is
// action times 3 plus device: Pause on the pad is 1 * 3 + 1 = 4.
TEST_F(ControlsModelTest, TheSlotsGoRowByRowWithTheirIdsAndDefaultKeys) {
  const std::array<SlotRow, ControlsModel::kSlotCount> expected{{
      {ControlAction::fire, ControlDevice::keyboard, "Fire1.keyboard", "Left Ctrl"},
      {ControlAction::fire, ControlDevice::pad, "Fire1.pad", "X"},
      {ControlAction::fire, ControlDevice::remote, "Fire1.remote", "\u2014"},
      {ControlAction::pause, ControlDevice::keyboard, "Pause.keyboard", "P"},
      {ControlAction::pause, ControlDevice::pad, "Pause.pad", "Start"},
      {ControlAction::pause, ControlDevice::remote, "Pause.remote", "Menu"},
      {ControlAction::back, ControlDevice::keyboard, "Cancel.keyboard", "Escape"},
      {ControlAction::back, ControlDevice::pad, "Cancel.pad", "B"},
      {ControlAction::back, ControlDevice::remote, "Cancel.remote", "\u2014"},
  }};
  for (std::size_t i = 0; i < ControlsModel::kSlotCount; ++i) {
    const ControlSlot s = ControlsModel::slot(i);
    EXPECT_EQ(s, (ControlSlot{expected[i].action, expected[i].device})) << i;
    EXPECT_EQ(ControlsModel::slotId(s), expected[i].id) << i;
    EXPECT_EQ(model().slotText(s), expected[i].text) << i;
  }
  // The slot count is one past the last index, the smallest one that must throw.
  EXPECT_THROW((void)ControlsModel::slot(ControlsModel::kSlotCount), std::out_of_range);
}

TEST_F(ControlsModelTest, AListeningSlotWaitsThenShowsItsNewKeyAndTheMessageFollows) {
  const auto defaults = slotTexts();
  EXPECT_EQ(model().message(), "Pick a slot to change its key");

  model().listen({ControlAction::pause, ControlDevice::pad});
  auto waiting = defaults;
  // Index 4 is Pause on the pad, the slot picked above; the other eight texts must still equal the
  // defaults.
  waiting[4] = "\u2026";
  EXPECT_EQ(slotTexts(), waiting) << "only the picked slot waits";
  EXPECT_EQ(model().message(), "Press a key for Pause (Pad)\u2026 Escape cancels");

  press(Key::JoystickButton4);
  auto bound = defaults;
  bound[4] = "LB";
  EXPECT_EQ(slotTexts(), bound);
  EXPECT_EQ(model().message(), "Pause (Pad): LB");

  // Closing returns the message to its first prompt but does not undo the binding, which is why
  // the slots are compared with bound again and not with defaults.
  model().close();
  EXPECT_EQ(model().message(), "Pick a slot to change its key") << "a screen shown again";
  EXPECT_EQ(slotTexts(), bound) << "the binding stays";

  model().reset();
  EXPECT_EQ(slotTexts(), defaults);
  EXPECT_EQ(model().message(), "Every key is back to its default");
}

TEST_F(ControlsModelTest, TheWordsAreTheLanguageInEffect) {
  settings().Change({.language = "de"});
  const ControlsModel m = model();
  EXPECT_EQ(m.title(), "Steuerung");
  EXPECT_EQ(m.heading(ControlDevice::keyboard), "Tastatur");
  EXPECT_EQ(m.heading(ControlDevice::remote), "Fernbedienung");
  EXPECT_EQ(m.name(ControlAction::fire), "Feuern");
  // The literal is split because a hex escape takes in as many hex digits as follow, and the c of
  // "ck" is one: unsplit, the escape would read as BCc and not fit in a char.
  EXPECT_EQ(m.name(ControlAction::back),
            "Zur\xC3\xBC"
            "ck");
  EXPECT_EQ(m.resetText(),
            "Zur\xC3\xBC"
            "cksetzen");
  EXPECT_EQ(m.returnText(), "Einstellungen");
  EXPECT_EQ(m.message(), "W\xC3\xA4hle ein Feld, um seine Taste zu \xC3\xA4ndern");
  EXPECT_EQ(m.slotText({ControlAction::fire, ControlDevice::remote}), "\u2014");
}

}  // namespace
