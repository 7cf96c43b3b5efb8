// Scanning the widgets: the keys' highlight stepped over the buttons the screen shows, in
// reading order, and the lit one pressed from code.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/widgets/widget_fixture.h"

namespace engine::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class WidgetScan : public WidgetFixture {
 protected:
  /// Two rows, added out of reading order: B2 B1 on top (y up in widget units), C1 below,
  /// a button far off the screen, and one that takes no clicks.
  WidgetScan() {
    button("B2", {300, 200}, {200, 100});
    button("B1", {-300, 220}, {200, 140});
    button("C1", {-300, -200}, {200, 100});
    button("Gone", {3000, 0}, {200, 100});
    button("Dead", {300, -200}, {200, 100}).interactable = false;
    frame();
  }
  std::vector<std::string> shown() const {
    std::vector<std::string> out;
    for (const Button* b : canvas.shownButtons()) out.push_back(b->object().name());
    return out;
  }
  std::string lit() const {
    const Button* b = canvas.keyHighlight();
    return b ? b->object().name() : "";
  }
  std::vector<std::string> steps(int n) {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) {
      canvas.stepHighlight();
      frame();
      out.push_back(lit());
    }
    return out;
  }
};

TEST_F(WidgetScan, StepsInReadingOrderOverTheShownButtonsThatTakeClicksAndGoesRound) {
  EXPECT_THAT(shown(), ElementsAre("B1", "B2", "C1"));
  EXPECT_EQ(lit(), "");
  EXPECT_THAT(steps(4), ElementsAre("B1", "B2", "C1", "B1"));
  const auto* b2 = engine.findByName("B2")->getComponent<Button>();
  EXPECT_FALSE(b2->highlighted()) << "one lit at a time";
}

TEST_F(WidgetScan, TheStepGoesOnFromTheButtonKeyNavigationLitAndTakesTheHighlightFromThePointer) {
  engine.findByName("B2")->getComponent<Button>()->setHighlighted(true);
  frame({moveTo(660, 300)});  // the mouse over B1 owns the highlight now
  ASSERT_TRUE(canvas.pointerLeads());
  EXPECT_THAT(steps(1), ElementsAre("C1"));
  EXPECT_FALSE(canvas.pointerLeads());
  EXPECT_TRUE(engine.findByName("C1")->getComponent<Button>()->highlighted());
}

TEST_F(WidgetScan, APanelInFrontHidesTheButtonsBehindIt) {
  Panel& dialog = panel("Dialog", {0, 0}, {1000, 600});
  dialog.blocksPointer = true;
  button("Ok", {0, -100}, {200, 100}, &dialog.object());
  frame();
  EXPECT_THAT(shown(), ElementsAre("Ok")) << "the buttons under the dialog are not reached";
  dialog.object().setActive(false);
  frame();
  EXPECT_THAT(shown(), ElementsAre("B1", "B2", "C1"));
}

TEST_F(WidgetScan, PressingClicksTheLitButtonOnly) {
  EXPECT_FALSE(canvas.pressHighlight()) << "nothing lit yet";
  steps(2);
  EXPECT_TRUE(canvas.pressHighlight());
  frame();
  EXPECT_THAT(clicked, ElementsAre("B2"));
}

TEST_F(WidgetScan, AScreenWithoutButtonsLightsNothing) {
  for (const char* name : {"B1", "B2", "C1"}) engine.findByName(name)->setActive(false);
  frame();
  EXPECT_EQ(canvas.stepHighlight(), nullptr);
  EXPECT_THAT(shown(), IsEmpty());
}

}  // namespace
}  // namespace engine::test
