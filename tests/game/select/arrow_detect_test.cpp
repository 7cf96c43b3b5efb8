/*
 * Tests moving a highlight over a grid of buttons by keys, from the bare arithmetic up to whole
 * scenes. The first two tables call the static wrap and gridFits without any scene. The rest load
 * a group built by groupScene, send keys through the fixture, and read the result from the
 * highlighted buttons, the click counters, the log or the scene's name. Timing matters throughout:
 * arrows step once a press, submit acts when its key is let go, and some groups ignore keys that
 * were already down when they appeared.
 */
#include "game/select/arrow_detect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/widgets/button.h"
#include "game/overlay/gui_pause_button.h"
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
  // Both may be nonzero at once, which makes a diagonal step.
  int dRow, dColumn;  // the step: down +1, right +1
  Cell expected;
};

class ArrowDetectWrap : public ::testing::TestWithParam<WrapCase> {};

TEST_P(ArrowDetectWrap, LandsWhereTheTableSays) {
  const WrapCase& c = GetParam();
  // wrap gets the cell after the step, which may lie outside the grid, and brings it back inside.
  EXPECT_EQ(ArrowDetect::wrap(c.from.row + c.dRow, c.from.column + c.dColumn, c.rows, c.columns),
            c.expected);
}

// Off the right edge leads to the first button and off the left edge to the last. Off the bottom
// leads to the top of the next column, off the top to the bottom of the previous one: in 3 rows by
// 4 columns, down from {2, 1} asks for {3, 1} and gets {0, 2}. The thin grids follow from the same
// rules: in one row, up from {0, 1} goes to the bottom of column 0, which is {0, 0}, so it acts as
// left.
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
  // Columns come before rows here, as in gridFits, while WrapCase and wrap have rows first.
  int buttons, columns, rows;
  bool fits;
};

class ArrowDetectCheck : public ::testing::TestWithParam<CheckCase> {};

TEST_P(ArrowDetectCheck, GridCheck) {
  const CheckCase& c = GetParam();
  EXPECT_EQ(ArrowDetect::gridFits(c.buttons, c.columns, c.rows), c.fits);
}

// The exact count fits, and so do 12 buttons for a 4 by 2 grid and no buttons at all. Six do not,
// nor does a grid with zero columns or rows.
INSTANTIATE_TEST_SUITE_P(Counts, ArrowDetectCheck,
                         ::testing::Values(CheckCase{8, 4, 2, true}, CheckCase{6, 4, 2, false},
                                           CheckCase{4, 0, 2, false}, CheckCase{4, 4, 0, false},
                                           CheckCase{12, 4, 2, true}, CheckCase{0, 4, 2, true}));

// --- in a scene -------------------------------------------------------------------------------

/// A group of `count` buttons named B0.. in rows of `columns`, 200 units apart; `extra` adds
/// fields to the ArrowDetect (", \"StartSelection\": 1").
std::string groupScene(int count, int columns, int rows, const std::string& extra = "") {
  // Built side by side: the child objects themselves, and the quoted names by which the group's
  // Buttons field refers to them.
  std::string children, refs;
  for (int i = 0; i < count; ++i) {
    if (i) {
      children += ",";
      refs += ",";
    }
    const std::string name = "B" + std::to_string(i);
    // Rows go downwards, so y falls as the index grows: with 4 columns, B6 stands at x 400 and y
    // -200, in the second row and third column.
    children += R"({"name": ")" + name + R"(", "position": [)" + std::to_string(200 * (i % columns)) +
                ", " + std::to_string(-200 * (i / columns)) +
                R"(], "components": [{"type": "Button", "size": [150, 150]}]})";
    refs += "\"" + name + "\"";
  }
  // The extra text goes straight after the Buttons list, so it has to begin with its own comma.
  return R"({"objects": [{"name": "Group", "components": [{"type": "ArrowDetect", "countColumns": )" +
         std::to_string(columns) + R"(, "countRows": )" + std::to_string(rows) +
         R"(, "Buttons": [)" + refs + "]" + extra + R"(}], "children": [)" + children + "]}]}";
}

class ArrowDetectTest : public select_testing::SelectFixture {
 protected:
  // Looks the component up on each call. The scene must have been loaded from groupScene first, as
  // the result is dereferenced unchecked.
  ArrowDetect& nav() { return *object("Group").getComponent<ArrowDetect>(); }
  // Returns every highlighted button rather than the first, so a test comparing with one name also
  // proves that the old highlight went out.
  std::vector<std::string> lit() {
    std::vector<std::string> out;
    for (const auto& b : nav().Buttons)
      if (b->highlighted()) out.push_back(b.object()->name());
    return out;
  }
};

TEST_F(ArrowDetectTest, StartLogsTheCountAndHighlightsTheFirstButton) {
  load(groupScene(8, 4, 2));
  EXPECT_EQ(logLines(), std::vector<std::string>{"8"});
  EXPECT_EQ(lit(), std::vector<std::string>{"B0"});
}

TEST_F(ArrowDetectTest, AFailedCheckLogsTheMessageAndSelectsNothing) {
  // Six buttons do not fill 4 by 2, so the group's check fails after the count has been logged.
  load(groupScene(6, 4, 2));
  ASSERT_EQ(logLines().size(), 2u);
  EXPECT_EQ(logLines()[0], "6");
  EXPECT_NE(logLines()[1].find("nesedi pocet riadkov a stlpcov"), std::string::npos)
      << logLines()[1];
  // A key that would move a working group shows that nothing is selected later either.
  tap(Key::RightArrow);
  EXPECT_TRUE(lit().empty());
  EXPECT_EQ(nav().selectedButton(), nullptr);
}

TEST_F(ArrowDetectTest, KeysStepTheHighlightOnceAPressAndSubmitPressesIt) {
  load(groupScene(8, 4, 2));
  int clicks = 0;
  // B6 is where the two steps below end, so only a press on the right button is counted.
  object("B6").getComponent<engine::Button>()->onClick.push_back([&] { ++clicks; });
  // Up from {0, 0} wraps to {1, 3}, which is index 1 * 4 + 3 = 7. The key stays down for further
  // frames, and the highlight must not move on.
  keyDown(Key::UpArrow);  // from the first button: the last one
  frames(3);
  EXPECT_EQ(lit(), std::vector<std::string>{"B7"});
  keyUp(Key::UpArrow);
  tap(Key::LeftArrow);
  EXPECT_EQ(lit(), std::vector<std::string>{"B6"}) << "one step per press, the old one goes dark";
  // The tap includes letting go, which is when submit presses the button.
  tap(Key::Return);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ArrowDetectTest, ShowingTheGroupAgainStartsAtTheFirstButton) {
  load(groupScene(8, 4, 2));
  // Down from the first button leads to {1, 0}, index 4. This moves the highlight off the start,
  // so that a return to it can be seen.
  tap(Key::DownArrow);
  ASSERT_EQ(lit(), std::vector<std::string>{"B4"});
  object("Group").setActive(false);
  object("Group").setActive(true);
  frames(1);
  EXPECT_EQ(lit(), std::vector<std::string>{"B0"});
}

TEST_F(ArrowDetectTest, BackspaceGoesToTheMenuWithNoDirectionPressed) {
  load(groupScene(8, 4, 2));
  // A group without a back button loads the menu itself, and does so although no arrow key is
  // down.
  keyDown(Key::Backspace);
  frames(1);
  EXPECT_EQ(engine().sceneName(), "Menu");
}

TEST_F(ArrowDetectTest, BackspaceStillWorksAfterAFailedCheck) {
  // The grid is refused here, yet the way out must not depend on it, or the player would be stuck
  // on this screen.
  load(groupScene(6, 4, 2));
  keyDown(Key::Backspace);
  frames(1);
  EXPECT_EQ(engine().sceneName(), "Menu");
}

TEST_F(ArrowDetectTest, EnableButtonLetsThePauseButtonsShow) {
  // Lowered first, so that the true below can come only from the load.
  game::GuiPauseButton::IsShowing = false;
  load(R"({"objects": [{"name": "E", "components": [{"type": "EnableButton"}]},
                       {"name": "G", "components": [{"type": "GoToMenu"}]}]})");
  EXPECT_TRUE(game::GuiPauseButton::IsShowing);
  EXPECT_EQ(engine().sceneName(), "Test") << "GoToMenu does nothing itself";
}

// --- the authored extras: start button, back button, fresh presses ---------------------------

TEST_F(ArrowDetectTest, StartSelectionIsLitAtStartAndEachTimeTheGroupShows) {
  // The index counts from 0, so 1 means B1, the middle of three.
  load(groupScene(3, 3, 1, R"(, "StartSelection": 1)"));
  EXPECT_EQ(lit(), std::vector<std::string>{"B1"});
  tap(Key::RightArrow);
  EXPECT_EQ(lit(), std::vector<std::string>{"B2"}) << "stepping starts from there";
  // The highlight stands on B2 when the group is hidden; showing it must go back to the start
  // selection and not resume there.
  object("Group").setActive(false);
  object("Group").setActive(true);
  frames(1);
  EXPECT_EQ(lit(), std::vector<std::string>{"B1"});
}

TEST_F(ArrowDetectTest, AStartSelectionPastTheButtonsIsLoggedAndTheFirstButtonServes) {
  // With three buttons the last index is 2, so 3 is the first value out of range. It costs one log
  // line after the count, not the group.
  load(groupScene(3, 3, 1, R"(, "StartSelection": 3)"));
  ASSERT_EQ(logLines().size(), 2u);
  EXPECT_NE(logLines()[1].find("'Group'"), std::string::npos) << logLines()[1];
  EXPECT_NE(logLines()[1].find("StartSelection 3"), std::string::npos) << logLines()[1];
  EXPECT_EQ(lit(), std::vector<std::string>{"B0"}) << "the group still works from its first button";
  tap(Key::RightArrow);
  EXPECT_EQ(lit(), std::vector<std::string>{"B1"});
}

TEST_F(ArrowDetectTest, ANegativeStartSelectionFailsTheLoadNamingTheField) {
  // A negative value is turned down while the scene is read, unlike one that is too large, and the
  // message has to lead to the object and field.
  try {
    load(groupScene(3, 3, 1, R"(, "StartSelection": -1)"));
    FAIL() << "the scene loaded";
  } catch (const std::exception& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("StartSelection"), std::string::npos) << what;
    EXPECT_NE(what.find("Group"), std::string::npos) << what;
  }
}

struct BackKey {
  // Serves only as the test's name; the key itself is what gets tapped.
  const char* name;
  Key key;
};

class ArrowDetectBackKey : public ArrowDetectTest, public ::testing::WithParamInterface<BackKey> {};

TEST_P(ArrowDetectBackKey, PressesTheBackButtonInsteadOfLoadingTheMenu) {
  load(groupScene(3, 3, 1, R"(, "BackButton": "B2")"));
  int back = 0, other = 0;
  object("B2").getComponent<engine::Button>()->onClick.push_back([&] { ++back; });
  // B0 is the selected button, so this counter shows whether a back key was also taken as a
  // submit.
  object("B0").getComponent<engine::Button>()->onClick.push_back([&] { ++other; });
  tap(GetParam().key);
  // Gives a scene change asked for during the tap time to happen, so that the name below would
  // show it.
  frames(1);
  EXPECT_EQ(back, 1);
  EXPECT_EQ(other, 0);
  EXPECT_EQ(engine().sceneName(), "Test") << "the back button decides where to go";
}

// One key for each way back on keyboard, remote and pad; all must end at the same button.
INSTANTIATE_TEST_SUITE_P(Keys, ArrowDetectBackKey,
                         ::testing::Values(BackKey{"Escape", Key::Escape},
                                           BackKey{"Backspace", Key::Backspace},
                                           BackKey{"RemoteBack", Key::AcBack},
                                           BackKey{"PadB", Key::JoystickButton1},
                                           BackKey{"PadBack", Key::JoystickButton6}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(ArrowDetectTest, ABackKeyWithSubmitLetGoAtOnceOnlyGoesBack) {
  load(groupScene(3, 3, 1, R"(, "BackButton": "B2")"));
  int back = 0, selected = 0;
  object("B2").getComponent<engine::Button>()->onClick.push_back([&] { ++back; });
  object("B0").getComponent<engine::Button>()->onClick.push_back([&] { ++selected; });
  // Held first, so that its release can fall in the same frame as the back key.
  keyDown(Key::Return);
  // Input is fed by hand because both events have to belong to one frame: Return is let go, which
  // alone would press B0, and Escape goes down. Going back wins and the submit is dropped.
  engine().input().beginFrame();
  engine().input().keyUp(Key::Return);
  engine().input().keyDown(Key::Escape);
  engine().frame(kFrame);
  EXPECT_EQ(back, 1);
  EXPECT_EQ(selected, 0);
}

/// Keys held while the group is hidden, let go once it shows.
struct HeldCase {
  const char* name;
  // Decides whether the group gets the FreshPressOnly field or is left without it.
  bool freshOnly;
  int clicks;       // of the selected button, on letting go of "Submit"
  const char* lit;  // after letting go of a held right arrow
};

class ArrowDetectHeldKeys : public ArrowDetectTest,
                            public ::testing::WithParamInterface<HeldCase> {};

// Each half hides the group, presses a key, shows the group and lets go. A plain group takes such
// a key as its own; one with FreshPressOnly waits for a press that begins while it is shown.
TEST_P(ArrowDetectHeldKeys, ActOnlyWhereTheGroupAsksForFreshPresses) {
  const HeldCase& c = GetParam();
  load(groupScene(3, 3, 1, c.freshOnly ? R"(, "FreshPressOnly": true)" : ""));
  int clicks = 0;
  object("B0").getComponent<engine::Button>()->onClick.push_back([&] { ++clicks; });
  object("Group").setActive(false);
  keyDown(Key::Return);
  object("Group").setActive(true);
  // Frames pass with the key still down, so the group has seen it held before the release comes.
  frames(2);
  keyUp(Key::Return);
  EXPECT_EQ(clicks, c.clicks);

  // Hiding and showing again also puts the selection back on B0, from where the arrow is judged.
  object("Group").setActive(false);
  keyDown(Key::RightArrow);
  object("Group").setActive(true);
  frames(2);
  keyUp(Key::RightArrow);
  EXPECT_EQ(lit(), std::vector<std::string>{c.lit});

  // A fresh tap works in both groups and moves on from B0, to B2 in the plain one and to B1 in the
  // other. Return then presses that button, and the count for B0 stays.
  tap(Key::RightArrow);
  tap(Key::Return);
  EXPECT_EQ(clicks, c.clicks) << "B0 is no longer selected";
}

INSTANTIATE_TEST_SUITE_P(Groups, ArrowDetectHeldKeys,
                         ::testing::Values(HeldCase{"PlainGroupTakesThem", false, 1, "B1"},
                                           HeldCase{"FreshPressOnlyIgnoresThem", true, 0, "B0"}),
                         [](const auto& p) { return std::string(p.param.name); });

// The opposite risk: a filter for old keys that also swallows quick new ones. The selection starts
// on B1, so the clicks are counted there.
TEST_F(ArrowDetectTest, FreshPressOnlyStillTakesAPressThatBeginsWhileShown) {
  load(groupScene(3, 3, 1, R"(, "FreshPressOnly": true, "StartSelection": 1)"));
  int clicks = 0;
  object("B1").getComponent<engine::Button>()->onClick.push_back([&] { ++clicks; });
  // Press and release arrive before a single frame is run, so no frame begins with the key down.
  engine().input().beginFrame();
  engine().input().keyDown(Key::Return);
  engine().input().keyUp(Key::Return);
  engine().frame(kFrame);
  engine().input().beginFrame();  // the tap's release comes a frame after its press
  engine().frame(kFrame);
  EXPECT_EQ(clicks, 1) << "a tap within one frame counts";
  // An ordinary tap afterwards adds one more click, so the quick one has left no state behind that
  // blocks it.
  tap(Key::Return);
  EXPECT_EQ(clicks, 2);
}

}  // namespace
