// Automatic layout: areas, rows and columns, fixed and flexible spaces, margins and content
// sizes; clicks on laid-out buttons; drawing order with plain controls in between.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/engine/gui/gui_fixture.h"

namespace engine::test {
namespace {

using ::testing::ElementsAre;

/// A button style of a fixed size that draws only its text, so a text rect is the button's place.
GuiStyle fixed(float w, float h, Rect margin = {}) {
  // Starts from the default button, so whatever is not set here, its padding included, stays the
  // default's. The expected rects in the table equal the full fixed size, which holds only while
  // that default has no padding, because a text rect is the place less the padding.
  GuiStyle s = GuiSkin::defaults().button;
  s.fixedWidth = w;
  s.fixedHeight = h;
  s.margin = margin;
  return s;
}

// Reads the layout back from the draw list rather than from the GUI's own state, so a test checks
// what a frame really put on the screen, after any matrix has been applied.
class Layout : public GuiFixture {
 protected:
  /// Where each text was drawn in the last repaint.
  std::map<std::string, Rect> places() const {
    std::map<std::string, Rect> out;
    // The text is the key, so two controls with the same text would leave only the rect drawn
    // last. Give each control in a test its own text.
    for (const DrawCommand& c : drawn())
      if (c.kind == DrawCommand::Kind::Text) out[c.text] = c.rect;
    return out;
  }
};

// One row of the table: the hook that builds a layout and the text rects it must lead to. The name
// becomes part of the test's name, so it has to be unique in the table and made of letters, digits
// and underscores.
struct LayoutCase {
  const char* name;
  std::function<void(Gui&)> build;
  std::map<std::string, Rect> expected;
};
// GoogleTest finds this by argument lookup and prints the name when a case fails, since a
// std::function has no readable form of its own.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

// Uses WithParamInterface because Layout is already a test fixture; TestWithParam would bring in a
// second ::testing::Test base.
class LayoutTable : public Layout, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(LayoutTable, ControlsLandWhereTheRulesPutThem) {
  // The case's function becomes the whole GUI hook of a single object, so nothing else adds text
  // to the draw list.
  probe("Menu", GetParam().build);
  // One frame is enough: the controls are measured, placed and drawn within it, even where a
  // flexible space depends on controls that come after it.
  frame();
  // Compares whole maps, so a missing control or an unexpected extra text fails the case as surely
  // as a wrong rect does.
  EXPECT_EQ(places(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Gui, LayoutTable,
                         ::testing::Values(LayoutCase{"RowOfFixedButtonsWithSpaces",
                                                      [](Gui& g) {
                                                        // Places start at the area's corner, not at the
                                                        // screen's: A at x 100, B at 100 + 128 + 20 = 248, C
                                                        // at 248 + 128 + 10 = 386, all at y 50.
                                                        g.beginArea({100, 50, 800, 300});
                                                        g.beginHorizontal();
                                                        g.layoutButton("A", fixed(128, 64));
                                                        g.space(20);
                                                        g.layoutButton("B", fixed(128, 64));
                                                        g.space(10);
                                                        g.layoutButton("C", fixed(128, 64));
                                                        g.endHorizontal();
                                                        g.endArea();
                                                      },
                                                      {{"A", {100, 50, 128, 64}},
                                                       {"B", {248, 50, 128, 64}},
                                                       {"C", {386, 50, 128, 64}}}},
                                           LayoutCase{
                                               "AnAreaIsAColumn",
                                               [](Gui& g) {
                                                 // With no row opened the controls stack downwards,
                                                 // and space counts along the same direction: B's y
                                                 // is 80 + 30 = 110. Neither button is stretched to
                                                 // the area's 400 units of width.
                                                 g.beginArea({0, 0, 400, 1000});
                                                 g.layoutButton("A", fixed(200, 80));
                                                 g.space(30);
                                                 g.layoutButton("B", fixed(200, 80));
                                                 g.endArea();
                                               },
                                               {{"A", {0, 0, 200, 80}}, {"B", {0, 110, 200, 80}}}},
                                           LayoutCase{
                                               "FlexibleSpacePushesTheLastToTheRightEdge",
                                               [](Gui& g) {
                                                 // The fixed buttons take 250 of the 1000 units, so
                                                 // the space gets the other 750 and B starts at 100 +
                                                 // 750 = 850, ending exactly on the area's right
                                                 // edge.
                                                 g.beginArea({0, 0, 1000, 200});
                                                 g.beginHorizontal();
                                                 g.layoutButton("A", fixed(100, 50));
                                                 g.flexibleSpace();
                                                 g.layoutButton("B", fixed(150, 50));
                                                 g.endHorizontal();
                                                 g.endArea();
                                               },
                                               {{"A", {0, 0, 100, 50}}, {"B", {850, 0, 150, 50}}}},
                                           LayoutCase{"FlexibleSpacesShareTheRoomLeft",
                                                      [](Gui& g) {
                                                        // The 600 units left after both buttons are split
                                                        // evenly in three, 200 each: A at 200, then B at 200
                                                        // + 200 + 200 = 600.
                                                        g.beginArea({0, 0, 1000, 100});
                                                        g.beginHorizontal();
                                                        g.flexibleSpace();
                                                        g.layoutButton("A", fixed(200, 50));
                                                        g.flexibleSpace();
                                                        g.layoutButton("B", fixed(200, 50));
                                                        g.flexibleSpace();
                                                        g.endHorizontal();
                                                        g.endArea();
                                                      },
                                                      {{"A", {200, 0, 200, 50}},
                                                       {"B", {600, 0, 200, 50}}}},
                                           LayoutCase{"FlexibleSpaceInAColumnPushesDown",
                                                      [](Gui& g) {
                                                        // In a column the flexible space grows in height:
                                                        // 600 - 200 leaves 400, so B's y is 100 + 400 = 500.
                                                        // The x of both stays at the area's 10.
                                                        g.beginArea({10, 0, 300, 600});
                                                        g.layoutButton("A", fixed(100, 100));
                                                        g.flexibleSpace();
                                                        g.layoutButton("B", fixed(100, 100));
                                                        g.endArea();
                                                      },
                                                      {{"A", {10, 0, 100, 100}},
                                                       {"B", {10, 500, 100, 100}}}},
                                           LayoutCase{
                                               "TooLittleRoomGivesFlexibleSpacesNothing",
                                               [](Gui& g) {
                                                 // The buttons need 200 of 150 units, which would
                                                 // leave -50 for the space. It is held at 0, so B
                                                 // follows A directly at 100 and runs past the area's
                                                 // edge; it is neither shrunk nor pulled back over A.
                                                 g.beginArea({0, 0, 150, 100});
                                                 g.beginHorizontal();
                                                 g.layoutButton("A", fixed(100, 50));
                                                 g.flexibleSpace();
                                                 g.layoutButton("B", fixed(100, 50));
                                                 g.endHorizontal();
                                                 g.endArea();
                                               },
                                               {{"A", {0, 0, 100, 50}}, {"B", {100, 0, 100, 50}}}},
                                           LayoutCase{
                                               "FacingMarginsTakeTheLarger",
                                               [](Gui& g) {
                                                 // Margins of 5 and 10 meet between A and B and the
                                                 // gap is 10, not 15, so B's x is 5 + 100 + 10 = 115.
                                                 // Each button keeps its own top margin, which gives
                                                 // the y values 5 and 10.
                                                 g.beginArea({0, 0, 1000, 500});
                                                 g.beginHorizontal();
                                                 g.layoutButton("A", fixed(100, 50, {5, 5, 5, 5}));
                                                 g.layoutButton("B",
                                                                fixed(100, 50, {10, 10, 10, 10}));
                                                 // Up to here the row uses 5 + 100 + 10 + 100 + 10 =
                                                 // 225. With D's 100 that leaves 675 for the space,
                                                 // so D starts at 225 + 675 = 900 and ends on the
                                                 // area's edge.
                                                 g.flexibleSpace();  // the room left counts B's
                                                                     // margin once
                                                 g.layoutButton("D", fixed(100, 50));
                                                 g.endHorizontal();
                                                 g.beginHorizontal();
                                                 // The second number of a margin is its top. C's 7
                                                 // lies inside its own row, which starts at 70, so C
                                                 // lands at 77; margins of controls in different rows
                                                 // are added up, not merged as neighbours in one row
                                                 // are.
                                                 g.layoutButton("C", fixed(100, 50, {0, 7, 0, 0}));
                                                 g.endHorizontal();
                                                 g.endArea();
                                               },
                                               // The first row is 70 high: B's 50 and its margins
                                               // of 10.
                                               {{"A", {5, 5, 100, 50}},
                                                {"B", {115, 10, 100, 50}},
                                                {"D", {900, 0, 100, 50}},
                                                {"C", {0, 77, 100, 50}}}},
                                           LayoutCase{
                                               "RowsInAColumn",
                                               [](Gui& g) {
                                                 // A row is as high as its highest button, here B's
                                                 // 60, so the second row starts at 60 + 10 = 70. A
                                                 // stays at the top of its row and keeps its height
                                                 // of 40.
                                                 g.beginArea({0, 0, 500, 500});
                                                 g.beginHorizontal();
                                                 g.layoutButton("A", fixed(100, 40));
                                                 g.layoutButton("B", fixed(100, 60));
                                                 g.endHorizontal();
                                                 g.space(10);
                                                 g.beginHorizontal();
                                                 // The second row has 500 - 50 = 450 units to give
                                                 // away, which is C's x.
                                                 g.flexibleSpace();  // a row is as wide as its area
                                                 g.layoutButton("C", fixed(50, 50));
                                                 g.endHorizontal();
                                                 g.endArea();
                                               },
                                               {{"A", {0, 0, 100, 40}},
                                                {"B", {100, 0, 100, 60}},
                                                {"C", {450, 70, 50, 50}}}},
                                           LayoutCase{"AColumnInARowIsAsWideAsItsWidest",
                                                      [](Gui& g) {
                                                        // The inner column is 100 wide because of A, so C
                                                        // starts at 100 even though B beside it ends at 80.
                                                        // C also starts at the top of the row, not below the
                                                        // column's last button.
                                                        g.beginArea({0, 0, 1000, 500});
                                                        g.beginHorizontal();
                                                        g.beginVertical();
                                                        g.layoutButton("A", fixed(100, 40));
                                                        g.layoutButton("B", fixed(80, 40));
                                                        g.endVertical();
                                                        g.layoutButton("C", fixed(50, 50));
                                                        g.endHorizontal();
                                                        g.endArea();
                                                      },
                                                      {{"A", {0, 0, 100, 40}},
                                                       {"B", {0, 40, 80, 40}},
                                                       {"C", {100, 0, 50, 50}}}},
                                           LayoutCase{"TextSizedControlsMeasureTheirTextAndPadding",
                                                      [](Gui& g) {
                                                        // A copy of the skin's style, so the changes stay
                                                        // inside this hook. It keeps the skin's margin,
                                                        // which must be zero for Play's place to begin at
                                                        // the area's corner.
                                                        GuiStyle s = g.skin().button;
                                                        s.fontSize = 40;
                                                        s.padding = {10, 5, 10, 5};
                                                        g.beginArea({0, 0, 1000, 1000});
                                                        // Play's place is 108 by 58, and its text rect
                                                        // starts at the padding's 10 and 5. Quit's place
                                                        // begins at y 58, so its text is at 58 + 5 = 63 and
                                                        // is 300 - 20 = 280 wide. Changing the style
                                                        // afterwards does not alter Play.
                                                        g.layoutButton(
                                                            "Play", s);  // 4 x 0.55 x 40 + 20
                                                                         // wide, 1.2 x 40 + 10 high
                                                        s.fixedWidth = 300;  // a fixed width with
                                                                             // the measured height
                                                        g.layoutLabel("Quit", s);
                                                        g.endArea();
                                                      },
                                                      // Text rects: the places less the padding.
                                                      {{"Play", {10, 5, 88, 48}},
                                                       {"Quit", {10, 63, 280, 48}}}},
                                           LayoutCase{"OutsideAnAreaTheScreenIsTheArea",
                                                      [](Gui& g) {
                                                        // Without beginArea the row spans the fixture's
                                                        // default screen, 1920 units wide, so A starts at
                                                        // 1920 - 120 = 1800.
                                                        g.beginHorizontal();
                                                        g.flexibleSpace();
                                                        g.layoutButton("A", fixed(120, 60));
                                                        g.endHorizontal();
                                                      },
                                                      {{"A", {1800, 0, 120, 60}}}},
                                           LayoutCase{"TheMatrixScalesTheLaidOutPlaces",
                                                      [](Gui& g) {
                                                        // The layout is worked out in unscaled units and
                                                        // scaled afterwards: A is placed at x 1920 - 128 =
                                                        // 1792 and y 100, then halved to 896 and 50, with
                                                        // its size going from 128 to 64.
                                                        g.setMatrix({0.5f, 0.5f, 0, 0});
                                                        g.beginArea({0, 100, 1920, 1080});
                                                        g.beginHorizontal();
                                                        g.flexibleSpace();
                                                        g.layoutButton("A", fixed(128, 128));
                                                        g.endHorizontal();
                                                        g.endArea();
                                                      },
                                                      {{"A", {896, 50, 64, 64}}}}),
                         [](const auto& c) { return std::string(c.param.name); });

// Outside an area the layout has the whole screen, whatever its shape: pushed to the far
// corner, a button lands in the screen's corner and takes a press there.
TEST_F(Layout, OutsideAnAreaTheWholeScreenOfEveryShapeIsTheArea) {
  // The hook holds this by reference, so no frame may run once the test body has returned.
  int clicks = 0;
  probe("Corner", [&](Gui& g) {
    // This space belongs to the outer column and pushes the row down; the one inside the row
    // pushes the button to the right. Both are needed to reach the corner.
    g.flexibleSpace();
    g.beginHorizontal();
    g.flexibleSpace();
    if (g.layoutButton("A", fixed(120, 60))) ++clicks;
    g.endHorizontal();
  });
  // One square and one very wide screen, so a layout tied to a single fixed size or shape would
  // fail at least one of them.
  for (const auto& [w, h] : {std::pair{300, 300}, {1000, 100}}) {
    // Set before the frame, so that the layout is made for the new size. On 300x300 the button
    // lands at (180, 240), on 1000x100 at (880, 40).
    engine.platform().viewport = Viewport::fit(w, h);
    frame();
    const auto fw = static_cast<float>(w), fh = static_cast<float>(h);
    EXPECT_EQ(places().at("A"), (Rect{fw - 120, fh - 60, 120, 60})) << w << "x" << h;
    // Two units in from the corner is inside the button on both screens. A press and a release
    // queued for the same frame make one click.
    frame({down(fw - 2, fh - 2), up(fw - 2, fh - 2)});
  }
  // One click for each screen; a press missed on either of them, or counted twice, changes the
  // sum.
  EXPECT_EQ(clicks, 2);
}

// Checks that the input passes use the same places as the repaint, including a place that depends
// on a flexible space.
TEST_F(Layout, ALaidOutButtonIsClickedWhereItWasDrawn) {
  std::vector<std::string> clicks;
  probe("Menu", [&](Gui& g) {
    g.beginArea({0, 0, 1000, 200});
    g.beginHorizontal();
    if (g.layoutButton("Left", fixed(100, 100))) clicks.push_back("Left");
    g.flexibleSpace();
    if (g.layoutButton("Right", fixed(100, 100))) clicks.push_back("Right");
    g.endHorizontal();
    g.endArea();
  });
  frame();
  // Right covers 900 to 1000, so 950 is inside it.
  frame({down(950, 50), up(950, 50)});
  frame({down(150, 50), up(150, 50)});  // where Right would be without the flexible space
  // Left covers 0 to 100. The list below is exact and in order, so it also proves that the press
  // at 150, in the empty middle, clicked nothing.
  frame({down(50, 50), up(50, 50)});
  EXPECT_THAT(clicks, ElementsAre("Right", "Left"));
}

TEST_F(Layout, PlainControlsInsideAnAreaKeepTheirDrawingOrder) {
  probe("Menu", [](Gui& g) {
    g.beginArea({0, 0, 500, 500});
    g.layoutButton("first", fixed(100, 100));
    // A plain control takes no room in the layout: "second" still goes directly beneath "first",
    // at y 100. It does keep its turn in the drawing order, between the two buttons.
    g.label({400, 400, 50, 50}, "plain", g.skin().label);
    g.layoutButton("second", fixed(100, 100));
    g.endArea();
    g.label({0, 0, 50, 50}, "after", g.skin().label);
  });
  // A second behaviour, created later, so its label has to come after everything the first one
  // drew, laid out or not.
  probe("Other", [](Gui& g) { g.label({0, 0, 50, 50}, "other", g.skin().label); });
  frame();
  std::vector<std::string> texts;
  // Every command is taken, whatever its kind, so a background or any other additional drawing
  // would add an entry and fail the exact comparison below.
  for (const DrawCommand& c : drawn()) texts.push_back(c.text);
  EXPECT_THAT(texts, ElementsAre("first", "plain", "second", "after", "other"));
  EXPECT_EQ(places().at("second"), (Rect{0, 100, 100, 100}));
}

// Neither the row nor the area is closed here, so both are still open when the hook returns. The
// controls must be placed and drawn all the same, and nothing open may carry over into the next
// object's hook.
TEST_F(Layout, AForgottenEndStillDrawsAndLeavesTheNextBehaviourAlone) {
  probe("Sloppy", [](Gui& g) {
    g.beginArea({0, 0, 500, 500});
    g.beginHorizontal();
    g.layoutButton("A", fixed(100, 100));
    g.layoutButton("B", fixed(100, 100));
  });
  probe("Tidy", [](Gui& g) {
    // Had the open row carried over, C could have ended up beside B. It is expected at its own
    // area's corner, (0, 200).
    g.beginArea({0, 200, 500, 500});
    g.layoutButton("C", fixed(100, 100));
    g.endArea();
  });
  frame();
  EXPECT_EQ(places(),
            (std::map<std::string, Rect>{
                {"A", {0, 0, 100, 100}}, {"B", {100, 0, 100, 100}}, {"C", {0, 200, 100, 100}}}));
}

TEST_F(Layout, TheInstalledTextMeasureSizesTheControls) {
  // Takes the place of the built-in estimate, with sizes that are easy to check: 10 units for each
  // character and a height of 30, whatever the style.
  gui.setTextMeasure([](std::string_view text, const GuiStyle&) {
    return Vec2{static_cast<float>(text.size()) * 10, 30};
  });
  probe("Menu", [](Gui& g) {
    g.beginArea({0, 0, 500, 500});
    g.beginHorizontal();
    // "abc" measures 30 wide, so "de" starts at x 30 and is 20 wide. This relies on the skin's
    // label style adding no margin or padding and fixing no size.
    g.layoutLabel("abc", g.skin().label);
    g.layoutLabel("de", g.skin().label);
    g.endHorizontal();
    g.endArea();
  });
  frame();
  EXPECT_EQ(places(),
            (std::map<std::string, Rect>{{"abc", {0, 0, 30, 30}}, {"de", {30, 0, 20, 30}}}));
}

}  // namespace
}  // namespace engine::test
