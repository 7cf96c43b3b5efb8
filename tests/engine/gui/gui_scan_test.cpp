// Scanning: the highlight stepped through the screen's buttons in reading order, and the
// focused button pressed from code.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gui/gui_navigation.h"
#include "tests/engine/gui/gui_fixture.h"

namespace engine::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

struct Placed {
  std::string name;
  Rect at;
};

// Drawn out of order on purpose: a row of three whose heights and tops differ a little, a
// lower row of two, a tall button at the left reaching into the lower row, and two that are
// not on the screen.
const std::vector<Placed> kScreen = {
    {"Low2", {900, 620, 200, 100}}, {"Top3", {1300, 110, 200, 160}}, {"Top1", {300, 100, 200, 200}},
    {"Off", {2100, 100, 200, 200}}, {"Top2", {800, 130, 200, 120}},  {"Low1", {500, 600, 200, 140}},
    {"Tiny", {50, 50, 1, 1}},       {"Tall", {20, 80, 150, 700}},
};

TEST(ReadingOrder, RowsTopDownThenLeftToRight) {
  std::vector<Rect> rects;
  for (const Placed& p : kScreen) rects.push_back(p.at);
  std::vector<std::string> names;
  for (const std::size_t i : readingOrder(rects)) names.push_back(kScreen[i].name);
  // "Tall" centres at y 430, below the bottom of the top row's first button: it opens the
  // next row, which the lower two join.
  EXPECT_THAT(names, ElementsAre("Tiny", "Top1", "Top2", "Top3", "Off", "Tall", "Low1", "Low2"));
  EXPECT_THAT(readingOrder({}), IsEmpty());
}

class Scan : public GuiFixture {
 protected:
  void screen(bool pointerOnlyTop2 = false, std::string_view pressWith = "Submit") {
    probe("Screen", [this, pointerOnlyTop2, pressWith](Gui& g) {
      g.pressFocusWith(pressWith);
      for (const Placed& p : kScreen) {
        if (pointerOnlyTop2 && p.name == "Top2") g.pointerOnlyNext();
        if (g.button(p.at, p.name, g.skin().button)) clicks.push_back(p.name);
      }
    });
    frame();
  }
  void step() {
    gui.stepFocus();
    frame();
  }
  [[nodiscard]] std::string focused() const {
    const auto r = gui.focusRect();
    if (!r) return "";
    for (const Placed& p : kScreen)
      if (p.at == *r) return p.name;
    return "?";
  }
  /// The highlighted button after each of `n` steps.
  std::vector<std::string> steps(int n) {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) {
      step();
      out.push_back(focused());
    }
    return out;
  }
  std::vector<std::string> clicks;
};

TEST_F(Scan, StepsInReadingOrderOverTheButtonsOnTheScreenAndGoesRound) {
  screen();
  EXPECT_EQ(focused(), "") << "nothing shows before the first step";
  EXPECT_EQ(gui.focusTargetCount(), 6u);
  EXPECT_THAT(steps(8),
              ElementsAre("Top1", "Top2", "Top3", "Tall", "Low1", "Low2", "Top1", "Top2"));
}

TEST_F(Scan, PassesPointerOnlyButtonsBy) {
  screen(true);
  EXPECT_THAT(steps(5), ElementsAre("Top1", "Top3", "Tall", "Low1", "Low2"));
}

TEST_F(Scan, AStepAfterAnArrowMoveGoesOnFromWhereTheArrowLeftIt) {
  screen();
  gui.moveFocus(GuiDirection::Down);  // the first button drawn: Low2
  frame();
  ASSERT_EQ(focused(), "Low2");
  EXPECT_THAT(steps(1), ElementsAre("Top1")) << "round from the last";
}

TEST_F(Scan, PressingFromCodeClicksTheHighlightedButtonOnce) {
  screen();
  gui.pressFocus();
  frame();
  EXPECT_THAT(clicks, IsEmpty()) << "nothing is highlighted yet";
  steps(2);
  gui.pressFocus();
  frame();
  frame();
  EXPECT_THAT(clicks, ElementsAre("Top2"));
  frame({moveTo(5, 5)});  // the pointer hides the highlight
  gui.pressFocus();
  frame();
  EXPECT_THAT(clicks, ElementsAre("Top2")) << "a hidden highlight presses nothing";
}

TEST_F(Scan, PressingFromCodeWorksWhereNoKeyPressesTheFocus) {
  screen(false, "");
  steps(1);
  frame({keyDown(Key::Return), keyUp(Key::Return)});
  frame();
  EXPECT_THAT(clicks, IsEmpty());
  gui.pressFocus();
  frame();
  EXPECT_THAT(clicks, ElementsAre("Top1"));
}

TEST_F(Scan, AScreenHoldingTheFocusKeepsTheStepsAmongItsButtons) {
  bool open = false;
  probe("Overlay", [this](Gui& g) {
    if (g.button({1700, 20, 128, 128}, "Pause", g.skin().button)) clicks.push_back("Pause");
  });
  probe("PauseScreen", [&](Gui& g) {
    if (!open) return;
    g.holdFocus();
    g.pressFocusWith("PauseSelect");
    if (g.button({700, 700, 160, 160}, "Resume", g.skin().button)) clicks.push_back("Resume");
    if (g.button({1000, 700, 160, 160}, "Menu", g.skin().button)) clicks.push_back("Menu");
  });
  frame();
  const std::uint64_t before = gui.focusTargetsHash();
  open = true;
  frame();
  EXPECT_NE(gui.focusTargetsHash(), before) << "another screen, another hash";
  EXPECT_EQ(gui.focusTargetCount(), 2u);
  const Rect resume{700, 700, 160, 160}, menu{1000, 700, 160, 160};
  EXPECT_EQ(gui.focusRect(), resume);
  step();
  EXPECT_EQ(gui.focusRect(), menu);
  step();
  EXPECT_EQ(gui.focusRect(), resume) << "round, past the overlay's button";
  gui.pressFocus();
  frame();
  EXPECT_THAT(clicks, ElementsAre("Resume"));
}

}  // namespace
}  // namespace engine::test
