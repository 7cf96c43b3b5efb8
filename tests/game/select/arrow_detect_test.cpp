/*
 * Checks how keys move a highlight through a grid of buttons, press the lit one and leave for the
 * menu. The grid arithmetic is tested alone on tables, since wrap() and gridFits() need no scene.
 * The other tests load a scene written as JSON, mostly by groupScene(), send key events and then
 * read the buttons' highlights, the log, click counters or the name of the current scene. Which
 * frame an event falls in decides much here, so some tests drive the input by hand instead of
 * through the fixture's helpers.
 */
#include "game/select/arrow_detect.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/widgets/button.h"
#include "game/overlay/gui_pause_button.h"
#include "game/progress/control_slots.h"
#include "game/select/enable_button.h"
#include "tests/game/select/select_fixture.h"

namespace {

using engine::Key;
using game::ArrowDetect;
using Cell = ArrowDetect::Cell;

// --- wrapping: single steps and diagonals on a 3-row, 4-column grid and on thin grids -------

struct WrapCase {
  const char* name;
  int rows, columns;
  Cell from;
  int dRow, dColumn;  // the step: down +1, right +1
  Cell expected;
};

class ArrowDetectWrap : public ::testing::TestWithParam<WrapCase> {};

TEST_P(ArrowDetectWrap, LandsWhereTheTableSays) {
  const WrapCase& c = GetParam();
  // wrap() takes the cell already stepped to, which may lie one outside the grid on either side:
  // right from column 3 of 4 asks for column 4, left from column 0 for column -1.
  EXPECT_EQ(ArrowDetect::wrap(c.from.row + c.dRow, c.from.column + c.dColumn, c.rows, c.columns),
            c.expected);
}

// Leaving the grid sideways ends at a corner, not in the same row: right from {1, 3} gives {0, 0}
// and left from {1, 0} gives {2, 3}. Leaving it at the top or bottom moves on one column: down
// from {2, 1} asks for {3, 1} and gives {0, 2}. With one row, the bottom of the previous column is
// the neighbour on the left, which is why up acts as left there.
INSTANTIATE_TEST_SUITE_P(
    Steps, ArrowDetectWrap,
    ::testing::Values(
        WrapCase{"RightInside", 3, 4, {1, 1}, 0, 1, {1, 2}},
        WrapCase{"RightFromTheLastColumnGoesToTheFirstButton", 3, 4, {1, 3}, 0, 1, {0, 0}},
        WrapCase{"LeftInside", 3, 4, {2, 2}, 0, -1, {2, 1}},
        WrapCase{"LeftFromColumn0GoesToTheLastButton", 3, 4, {1, 0}, 0, -1, {2, 3}},
        WrapCase{"DownInside", 3, 4, {0, 2}, 1, 0, {1, 2}},
        WrapCase{"DownFromTheBottomGoesToTheTopOfTheNextColumn", 3, 4, {2, 1}, 1, 0, {0, 2}},
        WrapCase{"DownFromTheLastButtonGoesToTheFirst", 3, 4, {2, 3}, 1, 0, {0, 0}},
        WrapCase{"UpInside", 3, 4, {2, 1}, -1, 0, {1, 1}},
        WrapCase{"UpFromTheTopGoesToTheBottomOfThePreviousColumn", 3, 4, {0, 2}, -1, 0, {2, 1}},
        WrapCase{"UpFromTheFirstButtonGoesToTheLast", 3, 4, {0, 0}, -1, 0, {2, 3}},
        WrapCase{"DiagonalRightDownOnTheLastButton", 3, 4, {2, 3}, 1, 1, {0, 0}},
        WrapCase{"DiagonalLeftUpOnTheFirstButton", 3, 4, {0, 0}, -1, -1, {2, 3}},
        WrapCase{"DiagonalInside", 3, 4, {0, 0}, 1, 1, {1, 1}},
        WrapCase{"OneRowUpActsAsLeft", 1, 3, {0, 1}, -1, 0, {0, 0}},
        WrapCase{"OneRowUpFromTheFirstGoesToTheLast", 1, 3, {0, 0}, -1, 0, {0, 2}},
        WrapCase{"OneRowDownFromTheLastGoesToTheFirst", 1, 3, {0, 2}, 1, 0, {0, 0}},
        WrapCase{"OneRowDownActsAsRight", 1, 3, {0, 0}, 1, 0, {0, 1}},
        WrapCase{"OneColumnLeftGoesToTheBottom", 3, 1, {1, 0}, 0, -1, {2, 0}},
        WrapCase{"OneColumnRightGoesToTheTop", 3, 1, {1, 0}, 0, 1, {0, 0}},
        WrapCase{"OneColumnDownFromTheBottomGoesToTheTop", 3, 1, {2, 0}, 1, 0, {0, 0}}),
    [](const auto& p) { return std::string(p.param.name); });

struct CheckCase {
  // Columns come before rows here, as in gridFits() and groupScene(); in WrapCase and wrap() the
  // rows come first.
  int buttons, columns, rows;
  bool fits;
};

class ArrowDetectCheck : public ::testing::TestWithParam<CheckCase> {};

TEST_P(ArrowDetectCheck, GridCheck) {
  const CheckCase& c = GetParam();
  EXPECT_EQ(ArrowDetect::gridFits(c.buttons, c.columns, c.rows), c.fits);
}

// The buttons need not equal columns times rows: 12 fit 4 columns and 2 rows, and so do none at
// all. Six, which would leave the second row half filled, do not, and neither case with 0 columns
// or 0 rows fits.
INSTANTIATE_TEST_SUITE_P(Counts, ArrowDetectCheck,
                         ::testing::Values(CheckCase{8, 4, 2, true}, CheckCase{6, 4, 2, false},
                                           CheckCase{4, 0, 2, false}, CheckCase{4, 4, 0, false},
                                           CheckCase{12, 4, 2, true}, CheckCase{0, 4, 2, true}));

// --- in a scene -------------------------------------------------------------------------------

/// A group of `count` buttons named B0.. in rows of `columns`, 200 units apart; `extra` adds
/// fields to the ArrowDetect (", \"FreshPressOnly\": true").
std::string groupScene(int count, int columns, int rows, const std::string& extra = "") {
  std::string children, refs;
  for (int i = 0; i < count; ++i) {
    if (i) {
      children += ",";
      refs += ",";
    }
    const std::string name = "B" + std::to_string(i);
    // `columns` must not be 0, as it divides here. With 4 columns B5 stands at (200, -200), in the
    // second row under B1.
    children += R"({"name": ")" + name + R"(", "position": [)" +
                std::to_string(200 * (i % columns)) + ", " + std::to_string(-200 * (i / columns)) +
                R"(], "components": [{"type": "Button", "size": [150, 150]}]})";
    refs += "\"" + name + "\"";
  }
  // `extra` lands right after the Buttons list, so it has to bring its own leading comma; left
  // empty, the JSON is still whole.
  return R"({"objects": [{"name": "Group", "components": [{"type": "ArrowDetect", "countColumns": )" +
         std::to_string(columns) + R"(, "countRows": )" + std::to_string(rows) +
         R"(, "Buttons": [)" + refs + "]" + extra + R"(}], "children": [)" + children + "]}]}";
}

class ArrowDetectTest : public select_testing::SelectFixture {
 protected:
  ArrowDetect& nav() { return *object("Group").getComponent<ArrowDetect>(); }
  // Asks the buttons themselves, in the order of the group's list, rather than the group for its
  // selection. Comparing with a single name therefore also proves that no other button of the list
  // is still lit.
  std::vector<std::string> lit() {
    std::vector<std::string> out;
    for (const auto& b : nav().Buttons)
      if (b->highlighted()) out.push_back(b.object()->name());
    return out;
  }
};

TEST_F(ArrowDetectTest, StartLogsTheCountAndHighlightsTheFirstButton) {
  load(groupScene(8, 4, 2));
  // The count is the only line: a check that passes logs nothing more.
  EXPECT_EQ(logLines(), std::vector<std::string>{"8"});
  EXPECT_EQ(lit(), std::vector<std::string>{"B0"});
}

TEST_F(ArrowDetectTest, AFailedCheckLogsTheMessageAndSelectsNothing) {
  load(groupScene(6, 4, 2));
  ASSERT_EQ(logLines().size(), 2u);
  EXPECT_EQ(logLines()[0], "6");
  EXPECT_NE(logLines()[1].find("nesedi pocet riadkov a stlpcov"), std::string::npos)
      << logLines()[1];
  // With no selection made, an arrow has nothing to move from, and the group must stay dark.
  tap(Key::RightArrow);
  EXPECT_TRUE(lit().empty());
  EXPECT_EQ(nav().selectedButton(), nullptr);
}

TEST_F(ArrowDetectTest, KeysStepTheHighlightOnceAPressAndSubmitPressesIt) {
  load(groupScene(8, 4, 2));
  int clicks = 0;
  object("B6").getComponent<engine::Button>()->onClick.push_back([&] { ++clicks; });
  keyDown(Key::UpArrow);  // from the first button: the last one
  // Held over three more frames, the key must not step again; a second step up from B7 would light
  // B3.
  frames(3);
  EXPECT_EQ(lit(), std::vector<std::string>{"B7"});
  keyUp(Key::UpArrow);
  tap(Key::LeftArrow);
  EXPECT_EQ(lit(), std::vector<std::string>{"B6"}) << "one step per press, the old one goes dark";
  tap(Key::Return);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ArrowDetectTest, AHiddenButtonIsPassedOverTheWayTheStepWent) {
  load(groupScene(4, 4, 1));
  object("B3").setActive(false);
  tap(Key::LeftArrow);  // round from the first to the last, hidden: the one before it
  EXPECT_EQ(lit(), std::vector<std::string>{"B2"});
  tap(Key::RightArrow);  // onto the hidden one again: on round to the first
  EXPECT_EQ(lit(), std::vector<std::string>{"B0"});
  object("B1").setActive(false);
  tap(Key::RightArrow);
  EXPECT_EQ(lit(), std::vector<std::string>{"B2"});
  object("B3").setActive(true);
  tap(Key::RightArrow);
  EXPECT_EQ(lit(), std::vector<std::string>{"B3"}) << "shown again, it is reached";
}

TEST_F(ArrowDetectTest, ShowingTheGroupAgainStartsAtTheFirstButton) {
  load(groupScene(8, 4, 2));
  tap(Key::DownArrow);
  ASSERT_EQ(lit(), std::vector<std::string>{"B4"});
  object("Group").setActive(false);
  object("Group").setActive(true);
  frames(1);
  EXPECT_EQ(lit(), std::vector<std::string>{"B0"});
}

// Hidden on its first button and shown again there, the group must still put its rim right:
// while it was away the buttons' rims may have changed.
TEST_F(ArrowDetectTest, ShowingTheGroupAgainForgetsTheButtonLitBefore) {
  load(groupScene(3, 3, 1));
  ASSERT_EQ(lit(), std::vector<std::string>{"B0"});
  object("Group").setActive(false);
  object("B0").getComponent<engine::Button>()->setHighlighted(false);
  // B0 is both what the group had lit and what it lights on showing, so a group that trusted its
  // memory would see nothing to change and leave B1 lit.
  object("B1").getComponent<engine::Button>()->setHighlighted(true);
  object("Group").setActive(true);
  frames(1);
  EXPECT_EQ(lit(), std::vector<std::string>{"B0"});
}

// The list's order, not the screen's, says where the group opens: the win panel lists next,
// home, repeat and shows repeat, next, home; the wrap still reaches the neighbours on screen.
TEST_F(ArrowDetectTest, TheFirstEntryOfTheListIsWhereTheGroupOpens) {
  const auto button = [](const char* name, int x) {
    return R"({"name": ")" + std::string(name) + R"(", "position": [)" + std::to_string(x) +
           R"(, 0], "components": [{"type": "Button", "size": [170, 170]}]})";
  };
  // The list is the screen's order Repeat, Next, Home turned by one place, which is why going
  // round it still follows the screen. A list that is not such a turn would make the arrows jump
  // past neighbours.
  load(R"({"objects": [{"name": "Group", "components": [{"type": "ArrowDetect",
         "countColumns": 3, "countRows": 1, "Buttons": ["Next", "Home", "Repeat"]}],
         "children": [)" +
       button("Repeat", -230) + "," + button("Next", 0) + "," + button("Home", 230) + "]}]}");
  EXPECT_EQ(lit(), std::vector<std::string>{"Next"});
  tap(Key::RightArrow);
  EXPECT_EQ(lit(), std::vector<std::string>{"Home"});
  tap(Key::LeftArrow);
  tap(Key::LeftArrow);
  EXPECT_EQ(lit(), std::vector<std::string>{"Repeat"}) << "left of next, round the end";
  object("Group").setActive(false);
  object("Group").setActive(true);
  frames(1);
  EXPECT_EQ(lit(), std::vector<std::string>{"Next"});
}

// Fields the group once had: a scene still naming one fails its load rather than being read
// as if it meant something. The values are ones the fields took.
struct GoneField {
  const char* name;
  // Pasted into the JSON as it stands, so a string value carries its own quotes.
  const char* value;
};
void PrintTo(const GoneField& c, std::ostream* os) { *os << c.name; }

class ArrowDetectGoneField : public ArrowDetectTest,
                             public ::testing::WithParamInterface<GoneField> {};

TEST_P(ArrowDetectGoneField, FailsTheLoadNamingTheField) {
  const GoneField& c = GetParam();
  try {
    load(groupScene(3, 3, 1, std::string(", \"") + c.name + "\": " + c.value));
    // By default FAIL() records the failure and returns without throwing, so the catch below does
    // not take it for the load's own error.
    FAIL() << "the scene loaded";
  } catch (const std::exception& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find(c.name), std::string::npos) << what;
    EXPECT_NE(what.find("Group"), std::string::npos) << what;
  }
}

INSTANTIATE_TEST_SUITE_P(Fields, ArrowDetectGoneField,
                         ::testing::Values(GoneField{"StartSelection", "1"},
                                           GoneField{"BackButton", "\"B2\""}),
                         [](const auto& p) { return std::string(p.param.name); });

// --- the back keys ------------------------------------------------------------------------------

struct BackKey {
  const char* name;
  Key key;
  bool boundToBack;  // the player bound Q to back on the keyboard
  // The current scene after the press: "Menu" if the key left the group's scene, "Test" if it
  // stayed.
  const char* scene;
};
void PrintTo(const BackKey& c, std::ostream* os) { *os << c.name; }

class ArrowDetectBackKey : public ArrowDetectTest, public ::testing::WithParamInterface<BackKey> {};

TEST_P(ArrowDetectBackKey, LoadsTheMenuAndPressesNoButton) {
  const BackKey& c = GetParam();
  load(groupScene(3, 3, 1, R"(, "FreshPressOnly": true)"));
  if (c.boundToBack) {
    game::ControlChoices choices;
    choices.at(game::ControlAction::back, game::ControlDevice::keyboard) = Key::Q;
    // Only the case that binds Q replaces the mapping; the others run without the override, so
    // QUnbound shows that it is the binding that makes Q leave.
    engine().input().overrideMapping(
        game::ControlSlots::mapping(engine().input().defaultMapping(), choices));
  }
  int clicks = 0;
  // All three buttons count into the same number, so a back key that also acted as "Submit" would
  // show, whichever button is lit.
  for (const char* b : {"B0", "B1", "B2"})
    object(b).getComponent<engine::Button>()->onClick.push_back([&] { ++clicks; });
  tap(c.key);
  frames(1);
  EXPECT_EQ(engine().sceneName(), c.scene);
  EXPECT_EQ(clicks, 0);
}

INSTANTIATE_TEST_SUITE_P(Keys, ArrowDetectBackKey,
                         ::testing::Values(BackKey{"Backspace", Key::Backspace, false, "Menu"},
                                           BackKey{"Escape", Key::Escape, false, "Menu"},
                                           BackKey{"RemoteBack", Key::AcBack, false, "Menu"},
                                           BackKey{"PadB", Key::JoystickButton1, false, "Menu"},
                                           BackKey{"PadBack", Key::JoystickButton6, false, "Menu"},
                                           BackKey{"ReboundBackKey", Key::Q, true, "Menu"},
                                           BackKey{"QUnbound", Key::Q, false, "Test"},
                                           BackKey{"LeftIsAnArrowHere", Key::LeftArrow, false,
                                                   "Test"}),
                         [](const auto& p) { return std::string(p.param.name); });

// A group that fails its grid check selects nothing, but it must still let the player leave.
TEST_F(ArrowDetectTest, BackspaceStillWorksAfterAFailedCheck) {
  load(groupScene(6, 4, 2));
  keyDown(Key::Backspace);
  frames(1);
  EXPECT_EQ(engine().sceneName(), "Menu");
}

// The load waits for the next frame; until then the frame's arrow and "Submit" still count.
TEST_F(ArrowDetectTest, ABackKeyLetsTheRestOfItsFrameRun) {
  load(groupScene(3, 3, 1));
  int first = 0, second = 0;
  object("B0").getComponent<engine::Button>()->onClick.push_back([&] { ++first; });
  object("B1").getComponent<engine::Button>()->onClick.push_back([&] { ++second; });
  keyDown(Key::Return);
  // From here the events are put in by hand, between one beginFrame() and one frame(), so that the
  // release of Return and the presses of Escape and the arrow all fall in one frame. "Submit" acts
  // when its key is let go, so the press begun on B0 clicks B1, where the arrow has moved the rim
  // by then.
  engine().input().beginFrame();
  engine().input().keyUp(Key::Return);
  engine().input().keyDown(Key::Escape);
  engine().input().keyDown(Key::RightArrow);
  engine().frame(kFrame);
  EXPECT_EQ(lit(), std::vector<std::string>{"B1"}) << "the arrow moved the rim";
  EXPECT_EQ(second, 1) << "and \"Submit\" pressed the button it moved to";
  EXPECT_EQ(first, 0);
  frames(1);
  EXPECT_EQ(engine().sceneName(), "Menu");
}

TEST_F(ArrowDetectTest, EnableButtonLetsThePauseButtonsShow) {
  // The flag is static and outlives a scene, so it is cleared first; otherwise a value left by an
  // earlier test could pass for EnableButton's work.
  game::GuiPauseButton::IsShowing = false;
  load(R"({"objects": [{"name": "E", "components": [{"type": "EnableButton"}]},
                       {"name": "G", "components": [{"type": "GoToMenu"}]}]})");
  EXPECT_TRUE(game::GuiPauseButton::IsShowing);
  EXPECT_EQ(engine().sceneName(), "Test") << "GoToMenu does nothing itself";
}

// --- fresh presses ------------------------------------------------------------------------------

/// A back key that goes down in the frame the group shows (here: the frame its scene loads).
struct ShownCase {
  const char* name;
  bool freshOnly;
  const char* scene;
};
void PrintTo(const ShownCase& c, std::ostream* os) { *os << c.name; }

class ArrowDetectBackAsItShows : public ArrowDetectTest,
                                 public ::testing::WithParamInterface<ShownCase> {};

TEST_P(ArrowDetectBackAsItShows, LeavesOnlyWithoutFreshPressOnly) {
  const ShownCase& c = GetParam();
  // Escape goes down before the scene is loaded but within the same input frame, so when the group
  // first looks at the keys it finds a press that began before it was shown.
  engine().input().beginFrame();
  engine().input().keyDown(Key::Escape);
  load(groupScene(3, 3, 1, c.freshOnly ? R"(, "FreshPressOnly": true)" : ""));
  keyUp(Key::Escape);
  frames(1);
  EXPECT_EQ(engine().sceneName(), c.scene);
  if (engine().sceneName() != "Test") return;
  tap(Key::Escape);
  frames(1);
  EXPECT_EQ(engine().sceneName(), "Menu") << "a press begun while it shows counts";
}

INSTANTIATE_TEST_SUITE_P(Groups, ArrowDetectBackAsItShows,
                         ::testing::Values(ShownCase{"PlainGroupTakesIt", false, "Menu"},
                                           ShownCase{"FreshPressOnlyIgnoresIt", true, "Test"}),
                         [](const auto& p) { return std::string(p.param.name); });

/// Keys held while the group is hidden, let go once it shows.
struct HeldCase {
  const char* name;
  bool freshOnly;
  int clicks;       // of the selected button, on letting go of "Submit"
  const char* lit;  // after letting go of a held right arrow
};

class ArrowDetectHeldKeys : public ArrowDetectTest,
                            public ::testing::WithParamInterface<HeldCase> {};

TEST_P(ArrowDetectHeldKeys, ActOnlyWhereTheGroupAsksForFreshPresses) {
  const HeldCase& c = GetParam();
  load(groupScene(3, 3, 1, c.freshOnly ? R"(, "FreshPressOnly": true)" : ""));
  int clicks = 0;
  object("B0").getComponent<engine::Button>()->onClick.push_back([&] { ++clicks; });
  // Hiding comes before the key goes down, so the press begins out of the group's sight and only
  // the letting go happens while it shows.
  object("Group").setActive(false);
  keyDown(Key::Return);
  object("Group").setActive(true);
  frames(2);
  keyUp(Key::Return);
  EXPECT_EQ(clicks, c.clicks);

  // Showing the group again puts the selection back on its first button, so the second half starts
  // from B0: the plain group takes the held arrow as a step to B1, the other stays.
  object("Group").setActive(false);
  keyDown(Key::RightArrow);
  object("Group").setActive(true);
  frames(2);
  keyUp(Key::RightArrow);
  EXPECT_EQ(lit(), std::vector<std::string>{c.lit});

  // The plain group goes from B1 to B2 and the other from B0 to B1, so Return presses a button
  // that has no counter and `clicks` must stay as it was.
  tap(Key::RightArrow);
  tap(Key::Return);
  EXPECT_EQ(clicks, c.clicks) << "B0 is no longer selected";
}

INSTANTIATE_TEST_SUITE_P(Groups, ArrowDetectHeldKeys,
                         ::testing::Values(HeldCase{"PlainGroupTakesThem", false, 1, "B1"},
                                           HeldCase{"FreshPressOnlyIgnoresThem", true, 0, "B0"}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(ArrowDetectTest, FreshPressOnlyStillTakesAPressThatBeginsWhileShown) {
  load(groupScene(3, 3, 1, R"(, "FreshPressOnly": true)"));
  int clicks = 0;
  object("B0").getComponent<engine::Button>()->onClick.push_back([&] { ++clicks; });
  engine().input().beginFrame();
  engine().input().keyDown(Key::Return);
  // Let go before any frame has run, so a group that only asked whether the key is down at the
  // moment would miss the tap.
  engine().input().keyUp(Key::Return);
  engine().frame(kFrame);
  engine().input().beginFrame();  // the tap's release comes a frame after its press
  engine().frame(kFrame);
  EXPECT_EQ(clicks, 1) << "a tap within one frame counts";
  tap(Key::Return);
  EXPECT_EQ(clicks, 2);
}

}  // namespace
