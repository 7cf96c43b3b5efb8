// The keyboard and pad focus: which button a direction reaches, what counts as on the screen,
// "Submit", the pointer taking over, and the highlight the GUI draws.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/gui/gui_navigation.h"
#include "tests/engine/gui/gui_fixture.h"

namespace engine::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

//   A B C      two rows of large buttons,           Tiny   Partial|  Off
//   D E F      a short row of small ones beneath,    (collapsed)   |
//    G H       and three that do not count as on the screen: right of C.
const std::map<std::string, Rect> kGrid = {
    {"A", {100, 100, 200, 200}},        {"B", {400, 100, 200, 200}}, {"C", {700, 100, 200, 200}},
    {"D", {100, 400, 200, 200}},        {"E", {400, 400, 200, 200}}, {"F", {700, 400, 200, 200}},
    {"G", {150, 700, 100, 100}},        {"H", {350, 700, 100, 100}}, {"Tiny", {1200, 150, 1, 1}},
    {"Partial", {1850, 100, 200, 200}},  // 70 of its 200 pixels on the screen
    {"Off", {2000, 100, 200, 200}},
};

class Focus : public GuiFixture {
 protected:
  /// Draws the grid with `first` drawn first (the first move lands there) and notes clicks.
  void grid(const std::string& first = "A") {
    probe("Grid", [this, first](Gui& g) {
      const auto draw = [&](const std::string& name, const Rect& r) {
        if (g.button(r, name, g.skin().button)) clicks.push_back(name);
      };
      draw(first, kGrid.at(first));
      for (const auto& [name, r] : kGrid)
        if (name != first) draw(name, r);
    });
    frame();
  }
  void move(GuiDirection d) {
    gui.moveFocus(d);
    frame();
  }
  /// The highlighted button's name; "" when nothing shows.
  [[nodiscard]] std::string focused() const {
    const auto r = gui.focusRect();
    if (!r) return "";
    for (const auto& [name, at] : kGrid)
      if (at == *r) return name;
    return "?";
  }
  [[nodiscard]] int frameSides() const {
    int n = 0;
    for (const auto& c : drawn()) n += c.kind == DrawCommand::Kind::FillRect;
    return n;
  }
  std::vector<std::string> clicks;
};

struct NavCase {
  const char* from;
  GuiDirection direction;
  const char* to;  // the same as `from`: nothing lies that way
};
void PrintTo(const NavCase& c, std::ostream* os) {
  *os << c.from << " " << static_cast<int>(c.direction) << " " << c.to;
}

std::string directionName(GuiDirection d) {
  switch (d) {
    case GuiDirection::Left:
      return "Left";
    case GuiDirection::Right:
      return "Right";
    case GuiDirection::Up:
      return "Up";
    case GuiDirection::Down:
      return "Down";
  }
  return "?";
}

class NavTable : public Focus, public ::testing::WithParamInterface<NavCase> {};

TEST_P(NavTable, ADirectionReachesTheNearestButtonThatWay) {
  const NavCase& c = GetParam();
  grid(c.from);
  move(GuiDirection::Down);  // the first move only lands on the first button
  ASSERT_EQ(focused(), c.from);
  move(c.direction);
  EXPECT_EQ(focused(), c.to);
}

constexpr auto L = GuiDirection::Left, R = GuiDirection::Right, U = GuiDirection::Up,
               D = GuiDirection::Down;
INSTANTIATE_TEST_SUITE_P(
    Gui, NavTable,
    ::testing::Values(NavCase{"A", R, "B"}, NavCase{"B", D, "E"}, NavCase{"E", U, "B"},
                      NavCase{"F", L, "E"}, NavCase{"A", D, "D"},
                      NavCase{"A", U, "A"},  // nothing above: it stays
                      NavCase{"D", L, "D"},  // G sits below, not to the left
                      NavCase{"D", D, "G"}, NavCase{"E", D, "H"},
                      // F's way down holds nothing in the cone: the short row beneath it.
                      NavCase{"F", D, "H"}, NavCase{"G", U, "D"}, NavCase{"H", U, "E"},
                      NavCase{"G", R, "H"}, NavCase{"H", L, "G"},
                      NavCase{"H", R, "F"},  // up and right, inside the cone
                      // Tiny, Partial and Off are not on the screen: nothing right of C.
                      NavCase{"C", R, "C"}),
    [](const auto& p) { return std::string(p.param.from) + directionName(p.param.direction); });

TEST_F(Focus, NothingShowsUntilTheFirstMoveWhichTakesTheFirstButtonOnTheScreen) {
  grid("Off");
  EXPECT_EQ(focused(), "");
  EXPECT_EQ(frameSides(), 0);
  move(GuiDirection::Right);
  EXPECT_EQ(focused(), "A") << "Off is drawn first but is not on the screen";
}

TEST_F(Focus, TheHighlightIsAFrameOverEverythingTheGuiDrew) {
  grid();
  move(GuiDirection::Down);
  ASSERT_EQ(focused(), "A");
  // A soft glow, then a solid frame 8 pixels out from A and 8 thick (at 1080 pixels high).
  const auto& c = drawn();
  ASSERT_GE(c.size(), 8u);
  for (std::size_t i = c.size() - 8; i < c.size(); ++i)
    EXPECT_EQ(c[i].kind, DrawCommand::Kind::FillRect);
  EXPECT_EQ(c[c.size() - 8].rect, (Rect{76, 76, 248, 16}));
  EXPECT_EQ(c[c.size() - 4].rect, (Rect{92, 92, 216, 8}));
  EXPECT_EQ(c[c.size() - 1].rect, (Rect{300, 100, 8, 200}));
}

// On a screen of any shape all of it counts: a button by its top edge takes the highlight,
// and the frame around it is cut by the screen's edge alone.
TEST_F(Focus, OnEveryShapeAButtonByTheScreensEdgeIsOnIt) {
  for (const auto& [w, h] : {std::pair{300, 300}, {1000, 100}}) {
    engine.platform().viewport = Viewport::fit(w, h);
    Object& o = engine.createObject("Edge");
    auto& p = o.addComponent<GuiProbe>();
    p.draw = [](Gui& g) {
      (void)g.button({100, 2, 60, 30}, "Top", g.skin().button);
      (void)g.button({100, 50, 60, 30}, "Lower", g.skin().button);
    };
    engine.finishCreation(o);
    frame();
    move(GuiDirection::Down);
    EXPECT_EQ(gui.focusRect(), (Rect{100, 2, 60, 30})) << w << "x" << h;
    // The glow's top side: cut at the screen's top edge, not pushed down off the button.
    const auto& c = drawn();
    ASSERT_GE(c.size(), 8u);
    EXPECT_EQ(c[c.size() - 8].rect.y, 0) << w << "x" << h;
    engine.destroy(o);
    frame();
  }
}

TEST_F(Focus, SubmitClicksTheHighlightedButtonWhenReleasedOnce) {
  grid();
  move(GuiDirection::Down);
  move(GuiDirection::Right);
  frame({keyDown(Key::Return)});
  frame();
  EXPECT_THAT(clicks, IsEmpty());
  frame({keyUp(Key::Return)});
  frame();
  frame({keyDown(Key::JoystickButton0), keyUp(Key::JoystickButton0)});  // the pad's A, tapped
  frame();  // a tap's release comes a frame after its press
  EXPECT_THAT(clicks, ElementsAre("B", "B"));
}

TEST_F(Focus, ThePointerHidesTheHighlightAndTheNextMoveOnlyBringsItBack) {
  grid();
  move(GuiDirection::Down);
  move(GuiDirection::Right);
  frame({moveTo(1000, 1000)});
  EXPECT_EQ(focused(), "");
  EXPECT_EQ(frameSides(), 0);
  frame({keyDown(Key::Return), keyUp(Key::Return)});
  EXPECT_THAT(clicks, IsEmpty()) << "a hidden highlight presses nothing";
  move(GuiDirection::Right);
  EXPECT_EQ(focused(), "B");
  move(GuiDirection::Right);
  EXPECT_EQ(focused(), "C");
  frame({touchDown(1, 5, 5), touchUp(1, 5, 5)});
  EXPECT_EQ(focused(), "");
}

TEST_F(Focus, AHighlightedButtonLeavingTheScreenHandsItOnToTheFirstOneThere) {
  bool slid = false;
  probe("Screens", [&](Gui& g) {
    // Two screens; the first slides off to the right as the second comes in.
    const float first = slid ? 2000.0f : 0.0f, second = slid ? 0.0f : -2000.0f;
    g.button({first + 100, 100, 200, 100}, "Play", g.skin().button);
    g.button({first + 100, 300, 200, 100}, "Levels", g.skin().button);
    g.button({second + 100, 100, 200, 100}, "1", g.skin().button);
    g.button({second + 400, 100, 200, 100}, "2", g.skin().button);
  });
  frame();
  move(GuiDirection::Down);
  move(GuiDirection::Down);
  EXPECT_EQ(gui.focusRect(), (Rect{100, 300, 200, 100}));
  slid = true;
  frame();
  EXPECT_EQ(gui.focusRect(), (Rect{100, 100, 200, 100})) << "on button 1";
  move(GuiDirection::Right);
  EXPECT_EQ(gui.focusRect(), (Rect{400, 100, 200, 100}));
}

TEST_F(Focus, TheHighlightStaysOnItsButtonWhenAnotherIsDrawnBeforeIt) {
  bool extra = false;
  std::vector<std::string> pressed;
  probe("Panel", [&](Gui& g) {
    if (extra && g.button({100, 600, 200, 100}, "Extra", g.skin().button))
      pressed.push_back("Extra");
    if (g.button({100, 100, 200, 100}, "Play", g.skin().button)) pressed.push_back("Play");
  });
  frame();
  move(GuiDirection::Down);
  extra = true;
  frame();
  frame({keyDown(Key::Return), keyUp(Key::Return)});
  frame();
  EXPECT_THAT(pressed, ElementsAre("Play"));
  EXPECT_EQ(gui.focusRect(), (Rect{100, 100, 200, 100}));
}

TEST_F(Focus, TheHighlightGoesWithTheObjectOfItsButton) {
  Object& menu = probe("Menu", [](Gui& g) {
                   g.button({100, 100, 200, 100}, "Play", g.skin().button);
                 }).object();
  probe("Overlay", [](Gui& g) { g.button({100, 300, 200, 100}, "Pause", g.skin().button); });
  frame();
  move(GuiDirection::Down);
  ASSERT_EQ(gui.focusRect(), (Rect{100, 100, 200, 100}));
  engine.destroy(menu);
  frame();
  frame();
  EXPECT_EQ(gui.focusRect(), std::nullopt) << "the overlay's button is not handed the focus";
}

// A screen in front of the rest (a pause screen) holds the keys while it shows.
class HeldFocus : public Focus {
 protected:
  HeldFocus() {
    probe("Overlay", [this](Gui& g) {
      if (g.button({1700, 20, 128, 128}, "Pause", g.skin().button)) clicks.push_back("Pause");
    });
    probe("PauseScreen", [this](Gui& g) {
      if (!open) return;
      g.holdFocus();
      if (g.button({700, 700, 160, 160}, "Resume", g.skin().button)) clicks.push_back("Resume");
      if (std::exchange(menuWanted, false)) g.focusNext();
      if (g.button({1000, 700, 160, 160}, "Menu", g.skin().button)) clicks.push_back("Menu");
    });
    frame();
  }
  bool open = false;
  bool menuWanted = false;  // the next repaint gives "Menu" the highlight
  static constexpr Rect kResume{700, 700, 160, 160}, kMenu{1000, 700, 160, 160};
};

TEST_F(HeldFocus, TheHighlightStartsOnItsFirstButtonAndReturnPressesIt) {
  open = true;
  frame();
  EXPECT_EQ(gui.focusRect(), kResume) << "shown without a move";
  frame({keyDown(Key::Return), keyUp(Key::Return)});
  frame();
  EXPECT_THAT(clicks, ElementsAre("Resume"));
}

TEST_F(HeldFocus, MovesStayOnItsButtons) {
  move(GuiDirection::Down);  // the overlay's button has the highlight
  ASSERT_EQ(gui.focusRect(), (Rect{1700, 20, 128, 128}));
  open = true;
  frame();
  EXPECT_EQ(gui.focusRect(), kResume) << "taken from the overlay";
  move(GuiDirection::Right);
  EXPECT_EQ(gui.focusRect(), kMenu);
  move(GuiDirection::Up);  // the overlay's button lies that way, but does not count now
  move(GuiDirection::Right);
  EXPECT_EQ(gui.focusRect(), kMenu);
  move(GuiDirection::Left);
  EXPECT_EQ(gui.focusRect(), kResume);
}

// A screen coming back inside the holder puts the highlight on the button that opened the one
// it leaves; the hold does not take it to its first button.
TEST_F(HeldFocus, ItsOwnFocusNextIsHeld) {
  open = true;
  frame();
  ASSERT_EQ(gui.focusRect(), kResume);
  menuWanted = true;
  frame();
  frame();
  EXPECT_EQ(gui.focusRect(), kMenu);
  frame({keyDown(Key::Return), keyUp(Key::Return)});
  frame();
  EXPECT_THAT(clicks, ElementsAre("Menu"));
}

TEST_F(HeldFocus, ThePointerStillHidesItAndEachOpeningShowsItAgain) {
  open = true;
  frame();
  move(GuiDirection::Right);
  frame({moveTo(5, 5)});
  EXPECT_EQ(gui.focusRect(), std::nullopt);
  move(GuiDirection::Left);  // brings it back where it was
  EXPECT_EQ(gui.focusRect(), kMenu);
  frame({moveTo(6, 6)});
  open = false;
  frame();
  open = true;
  frame();
  EXPECT_EQ(gui.focusRect(), kResume);
}

TEST_F(Focus, TheNavigatorMovesOncePerPressOfAnArrowOrTheDpad) {
  grid();
  GuiNavigator keys;
  const auto step = [&](std::vector<Feed> feeds) {
    frame(feeds);
    keys.update(engine.input(), gui);
  };
  step({keyDown(Key::RightArrow)});  // shows A
  step({});                          // held: nothing more
  step({keyUp(Key::RightArrow)});
  step({keyDown(Key::RightArrow)});
  step({});
  frame();
  EXPECT_EQ(focused(), "B");
  step({keyUp(Key::RightArrow), keyDown(Key::PadDpadDown)});  // still pressed: no move
  step({keyUp(Key::PadDpadDown)});
  step({keyDown(Key::PadDpadDown)});
  step({keyUp(Key::PadDpadDown)});
  frame();
  EXPECT_EQ(focused(), "E");
}

// --- what counts as on the screen ----------------------------------------------------------

struct ScreenCase {
  const char* name;
  Rect r;
  bool on;
};
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }
class OnScreenTable : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(OnScreenTable, HalfOfItInsideAndNotCollapsed) {
  EXPECT_EQ(onScreen(GetParam().r, 1920, 1080), GetParam().on);
}

INSTANTIATE_TEST_SUITE_P(Gui, OnScreenTable,
                         ::testing::Values(ScreenCase{"Inside", {10, 10, 100, 100}, true},
                                           ScreenCase{"HalfOutLeft", {-50, 10, 100, 100}, true},
                                           ScreenCase{
                                               "MostlyOutRight", {1880, 10, 100, 100}, false},
                                           ScreenCase{"ParkedRight", {1920, 300, 600, 130}, false},
                                           ScreenCase{"Collapsed", {0, 0, 0.19f, 0.05f}, false},
                                           ScreenCase{"FullWidth", {0, 450, 1920, 500}, true},
                                           ScreenCase{"Below", {10, 1100, 100, 100}, false}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace engine::test
