/*
 * Checks the level grid first as pure arithmetic, through a table of steps given to wrap(), and
 * then as a live page in a scene built from JSON. The scene tests mostly follow one path: store
 * the progress, load the grid, feed it keys or clicks, then read back the selection, the
 * highlights or the scene name. Level buttons are entries 0 to 14 and the static ones follow from
 * 15, so one index serves both kinds. The last test adds kept runs and a replay director to the
 * same scene.
 */
#include "game/select/levels_buttons.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "game/progress/levels.h"
#include "game/replay/replay_director.h"
#include "game/replay/replay_shelf.h"
#include "game/select/button_level.h"
#include "tests/game/select/select_fixture.h"

namespace {

using engine::Key;
using game::ButtonLevel;
using game::Levels;
using game::LevelsButtons;
using Cell = LevelsButtons::Cell;

// --- wrapping -------------------------------------------------------------------------------

struct WrapCase {
  const char* name;
  int row, column;  // after the step, before wrapping
  // Length of row 3, the static row; the level rows 0 to 2 hold five buttons each.
  int staticCount;
  // Row, column and entry index. The index is row * 5 + column, except that an empty static row
  // gives 0.
  Cell expected;
};

class LevelsButtonsWrap : public ::testing::TestWithParam<WrapCase> {};

TEST_P(LevelsButtonsWrap, LandsWhereTheGridSays) {
  const WrapCase& c = GetParam();
  EXPECT_EQ(LevelsButtons::wrap(c.row, c.column, c.staticCount), c.expected);
}

// The row wraps over 0 to 3 and the column over 0 to 4, and then a column past the end of the
// static row falls back to 0. With three static buttons, (-1, 4) becomes row 3, where column 4
// does not exist, so it lands on (3, 0) with index 15. With none, row 3 is still a stop on the way
// round, but its index is 0.
INSTANTIATE_TEST_SUITE_P(
    Steps, LevelsButtonsWrap,
    ::testing::Values(
        WrapCase{"InsideTheGrid", 1, 2, 3, {1, 2, 7}},
        WrapCase{"RightFromTheLastColumnGoesToColumn0", 1, 5, 3, {1, 0, 5}},
        WrapCase{"LeftFromColumn0GoesToTheLastColumn", 2, -1, 3, {2, 4, 14}},
        WrapCase{"UpFromTheTopGoesToTheStaticRowKeepingTheColumn", -1, 1, 3, {3, 1, 16}},
        WrapCase{"UpFromTheTopBeyondAShortStaticRowGoesToColumn0", -1, 4, 3, {3, 0, 15}},
        WrapCase{"DownFromTheStaticRowGoesToTheTop", 4, 2, 3, {0, 2, 2}},
        WrapCase{"LeftInAShortStaticRowStaysOnItsFirstButton", 3, -1, 3, {3, 0, 15}},
        WrapCase{"RightOffAShortStaticRow", 3, 3, 3, {3, 0, 15}},
        WrapCase{"AFullStaticRowKeepsItsLastColumn", 3, 4, 5, {3, 4, 19}},
        WrapCase{"DiagonalUpLeftFromTheFirstButton", -1, -1, 3, {3, 0, 15}},
        WrapCase{"DiagonalDownRightFromTheLastLevelButton", 3, 5, 3, {3, 0, 15}},
        WrapCase{"NoStaticButtonsSelectsTheFirstButtonInTheStaticRow", -1, 3, 0, {3, 0, 0}},
        WrapCase{"NoStaticButtonsThenUpGoesToTheThirdLevelRow", 2, 0, 0, {2, 0, 10}}),
    [](const auto& p) { return std::string(p.param.name); });

// --- the grid in a scene --------------------------------------------------------------------

/// A page of the grid with two static buttons (at -400 and -240 in the last row) and a level
/// button template 140 units square; `extra` adds fields to the LevelsButtons.
std::string gridScene(int startIndex, int staticCount = 2, const std::string& extra = "") {
  // The button objects and the quoted names that refer to them grow side by side, so
  // "ButtonsStatic" lists the names in the order of the children.
  std::string statics;
  std::string refs;
  for (int s = 0; s < staticCount; ++s) {
    const std::string name = "Static" + std::to_string(s);
    if (s) {
      statics += ",";
      refs += ",";
    }
    // The 160 unit step is that of the level columns, so a static button stands straight below the
    // level button of its column.
    statics += R"({"name": ")" + name + R"(", "position": [)" + std::to_string(-400 + 160 * s) +
               R"(, -270], "components": [{"type": "Button", "size": [140, 100]}]})";
    refs += "\"" + name + "\"";
  }
  // `extra` is pasted right after the closing bracket of "ButtonsStatic", so a non-empty one has
  // to begin with a comma. A `startIndex` of 15 makes the first button level 16.
  return R"({"templates": [{"name": "LevelButton",
      "components": [{"type": "ButtonLevel"}, {"type": "Button", "size": [140, 140]}],
      "children": [{"name": "Lock", "components": [{"type": "Panel", "size": [60, 60]}]},
                   {"name": "Label", "components": [{"type": "Label", "size": [140, 140]}]}]}],
    "objects": [
      {"name": "Grid", "components": [{"type": "LevelsButtons", "ButtonPrefabs": "LevelButton",
        "startIndex": )" +
         std::to_string(startIndex) + R"(, "ButtonsStatic": [)" + refs + "]" + extra + R"(}],
       "children": [)" +
         statics + "]}]}";
}

class LevelsButtonsTest : public select_testing::SelectFixture {
 protected:
  // Needs a loaded scene with an object named "Grid"; the result is dereferenced unchecked, as in
  // the helpers below.
  LevelsButtons& grid() { return *object("Grid").getComponent<LevelsButtons>(); }
  engine::Object& buttonObject(std::size_t i) { return *grid().buttons().at(i).object().get(); }
  ButtonLevel& level(std::size_t i) { return *buttonObject(i).getComponent<ButtonLevel>(); }
  std::string labelText(std::size_t i) {
    return buttonObject(i).findChild("Label")->getComponent<engine::Label>()->text();
  }
  bool lockShown(std::size_t i) { return buttonObject(i).findChild("Lock")->activeSelf(); }
  /// Which entries of the grid are highlighted.
  std::vector<std::size_t> lit() {
    // Indices come out in ascending order, so a test can compare the whole list and catch a second
    // highlight left behind as well as a missing one.
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < grid().buttons().size(); ++i)
      if (grid().buttons()[i]->highlighted()) out.push_back(i);
    return out;
  }
};

TEST_F(LevelsButtonsTest, BuildsFifteenNumberedButtonsOnTheFixedPositionsThenTheStaticRow) {
  Levels::SaveLevels(1);
  load(gridScene(0));
  // Fifteen level buttons and two static ones; the lookups below rely on this size.
  ASSERT_EQ(grid().buttons().size(), 17u);
  const float xs[] = {-400, -240, -80, 80, 240};
  const float ys[] = {210, 50, -110};
  // Entries run row by row: entry 7 is column 7 % 5 = 2 and row 7 / 5 = 1, so it stands at (-80,
  // 50).
  for (std::size_t i = 0; i < 15; ++i) {
    const engine::Vec3 p = buttonObject(i).transform().localPosition();
    EXPECT_EQ(p.x, xs[i % 5]) << i;
    EXPECT_EQ(p.y, ys[i / 5]) << i;
    EXPECT_EQ(buttonObject(i).parent(), &object("Grid"));
    EXPECT_EQ(labelText(i), std::to_string(i + 1));
    EXPECT_EQ(level(i).levelNumber(), static_cast<int>(i) + 1);
  }
  // Compared by address: the grid refers to the scene's own static buttons and makes no copies of
  // them.
  EXPECT_EQ(&buttonObject(15), &object("Static0"));
  EXPECT_EQ(&buttonObject(16), &object("Static1"));
  EXPECT_EQ(lit(), std::vector<std::size_t>{0}) << "the top-left button starts highlighted";
}

struct LockCase {
  int stored;
  int startIndex;
  // Equals stored - startIndex kept within 0 to 15: 16 - 15 gives 1, 16 - 30 gives 0 and 99 - 15
  // gives 15.
  int firstLocked;  // grid entry of the first locked button; 15 when none is
};

// Joins the scene fixture with the parameter interface, since TestWithParam would bring in a
// second ::testing::Test base.
class LevelsButtonsLocks : public LevelsButtonsTest,
                           public ::testing::WithParamInterface<LockCase> {};

TEST_P(LevelsButtonsLocks, LockEveryLevelBeyondTheProgress) {
  const LockCase& c = GetParam();
  Levels::SaveLevels(c.stored);
  load(gridScene(c.startIndex));
  for (std::size_t i = 0; i < 15; ++i) {
    const bool locked = static_cast<int>(i) >= c.firstLocked;
    EXPECT_EQ(level(i).locked(), locked) << "entry " << i;
    EXPECT_EQ(lockShown(i), locked) << "entry " << i;
    EXPECT_EQ(labelText(i), std::to_string(c.startIndex + static_cast<int>(i) + 1));
  }
}

INSTANTIATE_TEST_SUITE_P(Progress, LevelsButtonsLocks,
                         ::testing::Values(LockCase{1, 0, 1}, LockCase{16, 0, 15},
                                           LockCase{16, 15, 1}, LockCase{16, 30, 0},
                                           LockCase{46, 30, 15}, LockCase{99, 15, 15}));

// No progress is saved here, so even level 1 is locked.
TEST_F(LevelsButtonsTest, ABuildBeforeAnyProgressLocksEverything) {
  load(gridScene(0));
  for (std::size_t i = 0; i < 15; ++i) EXPECT_TRUE(level(i).locked()) << i;
}

TEST_F(LevelsButtonsTest, HoldingADirectionStepsOnceUntilBothAxesRest) {
  // All 15 levels of the page are open, so locks play no part in the movement.
  Levels::SaveLevels(45);
  load(gridScene(0));
  keyDown(Key::RightArrow);
  frames(5);  // still held
  EXPECT_EQ(grid().selectedColumn(), 1);
  keyDown(Key::DownArrow);  // another direction while latched: no step
  EXPECT_EQ(grid().selectedRow(), 0);
  keyUp(Key::RightArrow);
  EXPECT_EQ(grid().selectedRow(), 0) << "down is still held: the latch stays";
  keyUp(Key::DownArrow);
  // With both keys let go the latch is free again, and this press steps from (0, 1) to (1, 1),
  // entry 6.
  keyDown(Key::DownArrow);
  EXPECT_EQ(grid().selectedRow(), 1);
  EXPECT_EQ(lit(), std::vector<std::size_t>{6});
}

TEST_F(LevelsButtonsTest, ADiagonalMovesRowAndColumnInOneFrame) {
  Levels::SaveLevels(45);
  load(gridScene(0));
  // Both keys are put into one input frame by hand. Pressed in separate frames, the second would
  // meet the latch and be ignored.
  engine().input().beginFrame();
  engine().input().keyDown(Key::RightArrow);
  engine().input().keyDown(Key::DownArrow);
  engine().frame(kFrame);
  EXPECT_EQ(grid().selectedIndex(), 6);
  EXPECT_EQ(lit(), std::vector<std::size_t>{6}) << "the old button loses its highlight";
}

TEST_F(LevelsButtonsTest, UpFromTheTopReachesTheStaticRowAndSubmitPressesIt) {
  Levels::SaveLevels(45);
  load(gridScene(0));
  int clicks = 0;
  object("Static1").getComponent<engine::Button>()->onClick.push_back([&] { ++clicks; });
  // The selection goes from (0, 0) to (0, 1), then up to (-1, 1), which wraps to (3, 1), entry 16.
  // Each tap lets its key go, which frees the latch for the next.
  tap(Key::RightArrow);
  tap(Key::UpArrow);
  EXPECT_EQ(grid().selectedIndex(), 16);
  EXPECT_EQ(lit(), std::vector<std::size_t>{16});
  keyDown(Key::Return);
  EXPECT_EQ(clicks, 0) << "a press is on release";
  keyUp(Key::Return);
  EXPECT_EQ(clicks, 1);
}

TEST_F(LevelsButtonsTest, SubmitOnAnUnlockedLevelStartsItAndOnALockedOneDoesNothing) {
  Levels::SaveLevels(16);
  // With progress 16 and a page starting at level 16, only the first button is open.
  load(gridScene(15));
  tap(Key::RightArrow);  // level 17: locked
  tap(Key::Return);
  // The scene is checked after a further frame, so that a level wrongly started would show.
  frames(1);
  EXPECT_EQ(engine().sceneName(), "Test");
  tap(Key::LeftArrow);  // level 16
  tap(Key::Return);
  frames(1);
  EXPECT_EQ(engine().sceneName(), "Level16");
  EXPECT_EQ(engine().sceneIndex(), 16);
}

TEST_F(LevelsButtonsTest, TappingALevelButtonLoadsTheSceneOfItsIndex) {
  Levels::SaveLevels(45);
  // The click below hits entry 1 * 5 + 3 = 8, which is level 30 + 8 + 1 = 39.
  load(gridScene(30));
  clickAt(80, 50);  // row 1, column 3: level 39
  frames(1);
  EXPECT_EQ(engine().sceneName(), "Level39");
  EXPECT_EQ(engine().sceneIndex(), 39);
}

TEST_F(LevelsButtonsTest, TappingALockedButtonStaysInTheMenu) {
  Levels::SaveLevels(1);
  load(gridScene(0));
  clickAt(-240, 210);  // level 2
  frames(1);
  EXPECT_EQ(engine().sceneName(), "Test");
}

TEST_F(LevelsButtonsTest, ShowingThePageAgainSelectsTheTopLeftButton) {
  Levels::SaveLevels(45);
  load(gridScene(0));
  tap(Key::DownArrow);
  tap(Key::RightArrow);
  ASSERT_EQ(lit(), std::vector<std::size_t>{6});
  // Hiding and showing the object stands for leaving the page and coming back; the selection must
  // not survive it.
  object("Grid").setActive(false);
  object("Grid").setActive(true);
  frames(1);
  EXPECT_EQ(grid().selectedIndex(), 0);
  EXPECT_EQ(lit(), std::vector<std::size_t>{0});
}

TEST_F(LevelsButtonsTest, LogsTheNameOfEveryKeyThatGoesDown) {
  Levels::SaveLevels(1);
  load(gridScene(0));
  // Drops what loading logged, because the whole log is compared below.
  engine().log().clear();
  keyDown(Key::Space);
  EXPECT_EQ(logLines(), std::vector<std::string>{std::string(engine::keyName(Key::Space))});
}

TEST_F(LevelsButtonsTest, TheBackKeysPressTheBackButtonAndNothingElse) {
  Levels::SaveLevels(45);
  // Level 1 is selected and open, so a back key mistaken for a submit would change the scene.
  load(gridScene(0, 2, R"(, "BackButton": "Static0")"));
  int back = 0;
  object("Static0").getComponent<engine::Button>()->onClick.push_back([&] { ++back; });
  for (const Key k :
       {Key::Backspace, Key::Escape, Key::AcBack, Key::JoystickButton1, Key::JoystickButton6})
    tap(k);
  EXPECT_EQ(back, 5);
  // Return's release and Backspace's press share one frame, to show that the back key wins over a
  // submit.
  engine().input().beginFrame();
  engine().input().keyUp(Key::Return);  // a "Submit" let go with the back key: back only
  engine().input().keyDown(Key::Backspace);
  engine().frame(kFrame);
  frames(1);
  EXPECT_EQ(back, 6);
  EXPECT_EQ(engine().sceneName(), "Test") << "level 1 was selected and not started";
}

TEST_F(LevelsButtonsTest, WithoutABackButtonTheBackKeysDoNothing) {
  Levels::SaveLevels(45);
  load(gridScene(0));
  // One counter serves both static buttons, so a press on either would be noticed.
  int clicks = 0;
  for (const char* name : {"Static0", "Static1"})
    object(name).getComponent<engine::Button>()->onClick.push_back([&] { ++clicks; });
  tap(Key::Backspace);
  tap(Key::Escape);
  frames(1);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(engine().sceneName(), "Test");
}

TEST_F(LevelsButtonsTest, FreshPressOnlyIgnoresASubmitHeldWhenThePageShows) {
  // The press that showed the page (a "Levels" button let go of) must not start a level too.
  Levels::SaveLevels(45);
  load(gridScene(0, 2, R"(, "FreshPressOnly": true)"));
  // The order matters: Return goes down while the page is hidden and comes up once it shows, so
  // the page sees a release whose press it never saw.
  object("Grid").setActive(false);
  keyDown(Key::Return);
  object("Grid").setActive(true);
  keyUp(Key::Return);
  frames(1);
  EXPECT_EQ(engine().sceneName(), "Test");
  // A full press and release made on the visible page still works.
  tap(Key::Return);
  frames(1);
  EXPECT_EQ(engine().sceneName(), "Level1");
}

}  // namespace

// --- watching a level's best run ------------------------------------------------------------

namespace {

namespace fs = std::filesystem;

// Makes a minimal run of "Level2" with a single frame; callers vary only the points and the
// recording stamp.
game::ReplayData keptRun(int points, const std::string& recorded) {
  game::ReplayData r;
  r.gameVersion = "1";
  r.level = "Level2";
  r.levelHash = "0";
  r.recorded = recorded;
  r.frames = {1.0f / 60};
  r.result = {points, 1, 3, true, false};
  return r;
}

TEST_F(LevelsButtonsTest, WatchingShowsTheBadgeOfLevelsWithAKeptRunAndAPressPlaysTheBest) {
  Levels::SaveLevels(3);
  const fs::path shelf = game::ReplayShelf::folderIn(engine().platform().persistentDataPath);
  // The 140 point run beats the 60 point one stored next. Its path is kept to recognise it in the
  // log.
  const fs::path best = game::ReplayShelf::store(shelf, keptRun(140, "20270103-010000"));
  game::ReplayShelf::store(shelf, keptRun(60, "20270103-010100"));
  auto& director = engine().addModule(std::make_unique<game::ReplayDirector>(
      engine(), game::ReplayCheck{"test", fs::path(CANDYBEAM_ASSET_DIR) / "scenes", {}}, nullptr));
  director.setDrivesInput(true);
  std::string scene = gridScene(0);
  const std::string label =
      R"({"name": "Label", "components": [{"type": "Label", "size": [140, 140]}]})";
  // Adds a hidden "Watch" child beside the template's label. The searched text must match
  // gridScene() to the letter: if it is not found, replace() throws std::out_of_range.
  scene.replace(
      scene.find(label), label.size(),
      label +
          R"(, {"name": "Watch", "active": false, "components": [{"type": "Panel", "size": [52, 52]}]})");
  load(scene);
  // Gives level numbers, which count from 1, and not grid entries.
  const auto badges = [&] {
    std::vector<int> shown;
    for (std::size_t i = 0; i < 15; ++i)
      if (buttonObject(i).findChild("Watch")->activeSelf()) shown.push_back(level(i).levelNumber());
    return shown;
  };
  EXPECT_TRUE(badges().empty()) << "no badge until the page watches";
  grid().ToggleWatch();
  EXPECT_EQ(badges(), std::vector<int>{2}) << "levels 1 and 3 are open but have no kept run";
  // A press on level 1 opens nothing while watching; one on level 2 plays its best run (this
  // one, made here, is refused by the level files' check, naming its file).
  buttonObject(0).sendMessage(engine::Button::kClickMessage);
  buttonObject(1).sendMessage(engine::Button::kClickMessage);
  frames(2);
  EXPECT_EQ(engine().sceneName(), "Test");
  // The scene alone cannot tell a refused run from a press that did nothing. The best run's file
  // name in the log shows that it was picked.
  const auto& lines = logLines();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
    return l.find(best.filename().string()) != std::string::npos;
  }));
  grid().ToggleWatch();
  EXPECT_TRUE(badges().empty());
}

}  // namespace
