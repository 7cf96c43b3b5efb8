/*
 * Checks the result panel with its target, best score and row of three stars. show() fills in the
 * labels and chooses each star's picture at once, while the earned stars fade and grow in over the
 * following frames. The tests therefore move time on with runFor and read alpha and scale between
 * the steps.
 */
#include "game/progress/gui_result.h"

#include <gtest/gtest.h>

#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/widgets/label.h"
#include "engine/widgets/panel.h"
#include "tests/support/game_fixture.h"

namespace {

using game::GuiResult;

// The star tests count on the StarDelay of 0.3 and on Star and StarOff being two different
// pictures.
constexpr const char* kPanel = R"({"objects": [
  {"name": "Result", "components": [
    {"type": "GuiResult", "Target": "Result/Target", "Best": "Result/Best",
     "Stars": ["Result/S1", "Result/S2", "Result/S3"], "Star": "star_on", "StarOff": "star_off",
     "StarDelay": 0.3}],
   "children": [
    {"name": "Target", "components": [{"type": "Label"}]},
    {"name": "Best", "components": [{"type": "Label"}]},
    {"name": "S1", "components": [{"type": "Panel", "size": [90, 90]}]},
    {"name": "S2", "components": [{"type": "Panel", "size": [90, 90]}]},
    {"name": "S3", "components": [{"type": "Panel", "size": [90, 90]}]}]}]})";

class GuiResultTest : public testing_support::GameFixture {
 protected:
  GuiResultTest() {
    load(kPanel);
    result = object("Result").getComponent<GuiResult>();
  }
  // Counts from 1, like the names S1 to S3; another number finds no child to dereference.
  engine::Panel& star(int i) {
    return *object("Result").findChild("S" + std::to_string(i))->getComponent<engine::Panel>();
  }
  float scale(int i) {
    return object("Result").findChild("S" + std::to_string(i))->transform().localScale().x;
  }
  std::string text(const char* child) {
    return object("Result").findChild(child)->getComponent<engine::Label>()->text();
  }
  GuiResult* result = nullptr;
};

TEST_F(GuiResultTest, EarnedStarsPopInOneAfterAnotherAndTheRestShowDimmedAtOnce) {
  ASSERT_NE(result, nullptr);
  // With equal or unset pictures the comparisons below would hold without proving anything.
  ASSERT_TRUE(result->Star && result->StarOff && result->Star != result->StarOff);
  result->show(120, 230, 2);
  EXPECT_EQ(text("Target"), "Target 120");
  EXPECT_EQ(text("Best"), "Best 230");
  // An earned star has its final picture from the start and is hidden only by its alpha of 0.
  EXPECT_EQ(star(1).picture, result->Star);
  EXPECT_EQ(star(2).picture, result->Star);
  EXPECT_EQ(star(3).picture, result->StarOff);
  EXPECT_FLOAT_EQ(star(3).color.a, 1) << "a star not earned is there from the start";
  EXPECT_FLOAT_EQ(scale(3), 1);

  runFor(0.3f);
  EXPECT_FLOAT_EQ(star(1).color.a, 0) << "nothing before the first star's moment";
  runFor(0.2f);  // 0.5 s: the first star on its way, the second not yet
  EXPECT_GT(star(1).color.a, 0);
  EXPECT_LT(star(1).color.a, 1);
  EXPECT_GT(scale(1), 1) << "it grows past its size before it settles";
  EXPECT_FLOAT_EQ(star(2).color.a, 0);

  // Had this call started the stars again, the first one would stand at the end of the next 0.5 s
  // where it stood before, half faded in, and not at full alpha.
  result->show(120, 230, 2);  // the level's end raised again
  runFor(0.5f);               // 1.0 s: the first settled, the second on its way
  EXPECT_FLOAT_EQ(star(1).color.a, 1) << "showing again did not start the stars over";
  EXPECT_FLOAT_EQ(scale(1), 1);
  EXPECT_GT(star(2).color.a, 0);
  runFor(1.0f);
  EXPECT_FLOAT_EQ(star(2).color.a, 1);
  EXPECT_FLOAT_EQ(scale(2), 1);
}

TEST_F(GuiResultTest, NoStarsEarnedShowsThemAllDimmed) {
  result->show(50, 40, 0);
  // No time is run before these checks: with no star earned there is nothing to wait for.
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(star(i).picture, result->StarOff);
    EXPECT_FLOAT_EQ(star(i).color.a, 1);
  }
}

}  // namespace
