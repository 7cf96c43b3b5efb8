// The GUI passes of a frame: their order by depth, clicks, events taken by the control in
// front, the matrix in drawing and hit-testing, and what the repaint pass draws.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/strings.h"
#include "engine/assets/texture.h"
#include "tests/engine/gui/gui_fixture.h"

namespace engine::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// The size matters only where a picture is fitted into a button; the other textures are told apart
// by pointer, so the default 10 by 10 will do for them.
std::shared_ptr<const Texture> picture(const std::string& name, float w = 10, float h = 10) {
  return std::make_shared<const Texture>(name, "<svg/>", w, h);
}

// --- order of the passes ------------------------------------------------------------------------

class PassOrder : public GuiFixture {
 protected:
  /// A behaviour that notes "name:pass" and asks for `depth`.
  void journaled(const std::string& name, int depth) {
    // The name and depth are captured by value because the hook runs in later frames, after this
    // call has returned. The depth is asked for again in each pass the behaviour gets.
    probe(name, [this, name, depth](Gui& g) {
      journal.push_back(name + ":" + passName(g.event().type));
      g.setDepth(depth);
    });
  }
  // Taking the journal also empties it, so each expectation covers just the passes since the
  // previous take().
  std::vector<std::string> take() { return std::exchange(journal, {}); }
  std::vector<std::string> journal;
};

// Events run by ascending depth: B (-1), D (0), then A and C (both 5). The repaint runs by
// descending depth, yet A still comes before C. Ties keep creation order both ways, so the repaint
// order is not simply the event order reversed.
TEST_F(PassOrder, EventsGoFrontToBackAndRepaintBackToFrontWithTiesInCreationOrder) {
  journaled("A", 5);
  journaled("B", -1);
  journaled("C", 5);
  journaled("D", 0);
  // The depths set in a pass order the passes after it: the first pass is in creation order.
  frame();
  EXPECT_THAT(take(), ElementsAre("A:repaint", "B:repaint", "C:repaint", "D:repaint"));

  // Each event is a pass of its own over all four behaviours, and the second starts only when the
  // first has reached the last of them. One repaint then closes the frame, however many events it
  // had.
  frame({moveTo(1, 1), moveTo(2, 2)});
  EXPECT_THAT(take(), ElementsAre("B:move", "D:move", "A:move", "C:move",  //
                                  "B:move", "D:move", "A:move", "C:move",  //
                                  "A:repaint", "C:repaint", "D:repaint", "B:repaint"));
}

TEST_F(PassOrder, OnlyStartedActiveEnabledBehavioursRun) {
  // The control case: without a behaviour that does run, an empty journal could also mean that no
  // pass took place.
  journaled("On", 0);
  auto& off = probe("Off", [this](Gui&) { journal.push_back("Off"); });
  off.setEnabled(false);
  // Switches off the object that owns the behaviour, whereas "Off" is disabled as a behaviour
  // while its object stays active. Either one is enough to keep the hook from running.
  Object& hidden = probe("Hidden", [this](Gui&) { journal.push_back("Hidden"); }).object();
  hidden.setActive(false);
  Object& gone = probe("Gone", [this](Gui&) { journal.push_back("Gone"); }).object();
  engine.destroy(gone);  // leaves at the end of the frame: it draws no more
  frame();
  EXPECT_THAT(take(), ElementsAre("On:repaint"));
}

// What a hook drew before it threw stays in the draw list, and the behaviours after it still run.
// The frame has no events, so the hook throws once, in the repaint, and leaves a single log line.
TEST_F(PassOrder, AThrowingHookIsLoggedAndThePassGoesOn) {
  probe("Bad", [](Gui& g) {
    g.label({0, 0, 10, 10}, "before", g.skin().label);
    throw std::runtime_error("broken gui");
  });
  probe("Good", [](Gui& g) { g.label({0, 0, 10, 10}, "after", g.skin().label); });
  frame();
  // An ASSERT, since the lines below index the list and must not run when it is shorter.
  ASSERT_THAT(drawn(), SizeIs(2));
  EXPECT_EQ(drawn()[0].text, "before");
  EXPECT_EQ(drawn()[1].text, "after");
  EXPECT_THAT(engine.log().lines(), ElementsAre(::testing::HasSubstr("broken gui")));
}

TEST_F(PassOrder, MatrixAndSkinStartAfreshForEveryBehaviour) {
  auto skin = std::make_shared<GuiSkin>(GuiSkin::defaults());
  // Any size other than the default 32 will do: a skin leaking into the next behaviour would then
  // show up as "99" in the reader's note.
  skin->label.fontSize = 99;
  std::vector<std::string> seen;
  // Both behaviours keep the default depth, so creation order puts the setter ahead of the reader
  // in the same pass. Created the other way round, the reader would have nothing to inherit and
  // the test would prove nothing.
  probe("Setter", [&](Gui& g) {
    g.setMatrix(GuiMatrix{2, 2, 5, 5});
    g.setSkin(skin);
  });
  probe("Reader", [&](Gui& g) {
    seen.push_back(g.matrix() == GuiMatrix{} ? "identity" : "scaled");
    seen.push_back(std::to_string(static_cast<int>(g.skin().label.fontSize)));
  });
  frame();
  EXPECT_THAT(seen, ElementsAre("identity", "32"));
}

// --- clicks -------------------------------------------------------------------------------------

/// Buttons A at (0,0,100,100) and B at (200,0,100,100); the clicks noted with the pass type the
/// behaviour's hook began with.
class Clicks : public GuiFixture {
 protected:
  Clicks() {
    probe("Buttons", [this](Gui& g) {
      // Copied before the buttons are called, because a control that takes an event changes the
      // event's type, as the "Back:used" entry in the Overlap tests shows.
      const std::string pass = passName(g.event().type);
      if (g.button({0, 0, 100, 100}, "A", g.skin().button)) clicks.push_back("A:" + pass);
      if (g.button({200, 0, 100, 100}, "B", g.skin().button)) clicks.push_back("B:" + pass);
    });
    // Claims on a press are answered from the last repaint, so the buttons have to be drawn once
    // before a test sends its first press.
    frame();
  }
  std::vector<std::string> clicks;
};

// Each inner list of `frames` is the input of one frame, in order; `clicks` is what must have been
// noted once all the frames have run. A case can thus put press and release in one frame or spread
// them over several.
struct ClickCase {
  const char* name;
  std::vector<std::vector<Feed>> frames;
  std::vector<std::string> clicks;
};
// GoogleTest finds this overload by argument-dependent lookup and names the case in its messages;
// without it the struct would be printed as raw bytes.
void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.name; }

// The fixture is built anew for each case, so the click list starts empty and no held press is
// carried over from the case before.
class ClickTable : public Clicks, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ClickTable, AClickIsAPressAndAReleaseOnTheSameButton) {
  for (const auto& f : GetParam().frames) frame(f);
  EXPECT_EQ(clicks, GetParam().clicks);
}

// A covers x 0 to 100 and B x 200 to 300, so x = 150 falls in the gap and x = 250 on B. The first
// case releases at (60,40) after pressing at (50,50): it is the button that must match, not the
// point. The case names become parts of test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Gui, ClickTable,
    ::testing::Values(
        ClickCase{"PressAndReleaseOnA", {{down(50, 50)}, {up(60, 40)}}, {"A:up"}},
        ClickCase{"BothInOneFrame", {{down(50, 50), up(50, 50)}}, {"A:up"}},
        ClickCase{"PressOnAReleaseOnB", {{down(50, 50)}, {up(250, 50)}}, {}},
        ClickCase{"PressOutsideReleaseOnA", {{down(150, 50)}, {up(50, 50)}}, {}},
        ClickCase{"DragOffAndBackOnA",
                  {{down(50, 50)}, {moveTo(250, 50)}, {moveTo(50, 50)}, {up(50, 50)}},
                  {"A:up"}},
        ClickCase{"ReleaseWithoutPress", {{up(50, 50)}}, {}},
        ClickCase{"PressOnAReleaseOnBThenClickB",
                  {{down(50, 50)}, {up(250, 50)}, {down(250, 50), up(250, 50)}},
                  {"B:up"}},
        ClickCase{"TouchLikeTheMouse", {{touchDown(3, 250, 10)}, {touchUp(3, 250, 10)}}, {"B:up"}},
        // The first finger holds the press; a second finger cannot press another button.
        ClickCase{"SecondFingerIgnored",
                  {{touchDown(1, 50, 50)},
                   {touchDown(2, 250, 50)},
                   {touchUp(2, 250, 50)},
                   {touchUp(1, 50, 50)}},
                  {"A:up"}},
        // Lifting another finger over the pressed button does not click it.
        ClickCase{"OtherFingerReleaseIgnored",
                  {{touchDown(1, 50, 50), touchDown(2, 150, 50)}, {touchUp(2, 50, 50)}},
                  {}}),
    [](const auto& c) { return std::string(c.param.name); });

// The game asks whether a press landed on a button before its hooks run, so the answer comes
// from the buttons the last repaint drew: those are what the player pressed.
TEST_F(Clicks, APressOnAButtonDrawnLastFrameIsTheButtons) {
  // The constructor's frame drew A, so this press is already claimed when the input is asked about
  // it. The claim also withholds "Fire1" from the game.
  frame({down(50, 50)});
  EXPECT_TRUE(engine.input().pointerOnControl());
  EXPECT_FALSE(engine.input().getButtonDown("Fire1"));
  frame({up(50, 50)});
  frame({down(150, 50)});  // between the buttons
  EXPECT_FALSE(engine.input().pointerOnControl());
  EXPECT_TRUE(engine.input().getButtonDown("Fire1"));
  // The mouse is let go first, then two fingers land in the same frame: x = 250 is on B, x = 350
  // lies past its right edge at 300. Each touch carries its own flag, so one finger on a button
  // does not claim the other's press.
  frame({up(150, 50), touchDown(1, 250, 50), touchDown(2, 350, 50)});
  ASSERT_EQ(engine.input().touchCount(), 2u);
  EXPECT_TRUE(engine.input().touches()[0].onControl);
  EXPECT_FALSE(engine.input().touches()[1].onControl);
}

TEST_F(GuiFixture, OnlyButtonsOnTheScreenTakePressesWhereTheMatrixPutThem) {
  bool shown = true;
  probe("Scaled", [&](Gui& g) {
    g.setMatrix({2, 2, 100, 0});  // the button's 0..50 lands on pixels 100..200
    if (shown) (void)g.button({0, 0, 50, 50}, "A", g.skin().button);
    g.label({0, 60, 50, 50}, "not a control", g.skin().label);
  });
  frame();
  EXPECT_TRUE(gui.controlAt({150, 90}));
  // The point (40,40) is inside the button's rectangle in GUI units but left of where it is drawn,
  // so a lookup that skipped the matrix would wrongly find it.
  EXPECT_FALSE(gui.controlAt({40, 40}));
  // The point does lie on the label: its y range 60 to 110 doubles to 120 to 220, and its x range
  // lands on 100 to 200.
  EXPECT_FALSE(gui.controlAt({150, 150})) << "a label is no control";
  shown = false;
  // The set of claiming buttons is replaced by this repaint; until it has run, the old button
  // would still be found.
  frame();
  EXPECT_FALSE(gui.controlAt({150, 90})) << "hidden since the last repaint";
}

// Buttons drawn after letPressesThrough() still take their clicks, but leave the press to the
// game as well (a level's pause button, whose tap also fires); the claim comes back with the
// next behaviour's pass and the next frame's.
TEST_F(GuiFixture, ButtonsThatLetPressesThroughStillClickButClaimNothing) {
  int clicks = 0;
  probe("Through", [&](Gui& g) {
    if (g.button({0, 0, 100, 100}, "claims", g.skin().button)) ++clicks;
    // Called between two buttons of one hook to show that it touches only those after it:
    // "claims", drawn earlier in the same pass, keeps its claim.
    g.letPressesThrough();
    if (g.button({200, 0, 100, 100}, "through", g.skin().button)) ++clicks;
  });
  probe("Next", [&](Gui& g) { (void)g.button({400, 0, 100, 100}, "next", g.skin().button); });
  frame();
  EXPECT_TRUE(gui.controlAt({50, 50}));
  EXPECT_FALSE(gui.controlAt({250, 50}));
  EXPECT_TRUE(gui.controlAt({450, 50})) << "another behaviour's buttons claim again";
  frame({down(250, 50)});
  EXPECT_FALSE(engine.input().pointerOnControl());
  EXPECT_TRUE(engine.input().getButtonDown("Fire1")) << "the game sees the press";
  frame({up(250, 50)});
  EXPECT_EQ(clicks, 1) << "and the button its click";
  // A further frame checks that the claim given up does not come back by itself: the hook gives it
  // up again in every pass it runs.
  frame();
  EXPECT_FALSE(gui.controlAt({250, 50})) << "every frame, as its pass says";
}

TEST_F(Clicks, APressWhoseReleaseWasLostGivesWayToTheNextPress) {
  frame({touchDown(1, 50, 50)});
  engine.input().releaseAll();  // focus lost: the finger is cancelled without an event
  // The same second finger is refused in the SecondFingerIgnored case, where the first is still
  // down. Here the first finger is gone from the input, so its hold on A must not block B.
  frame({touchDown(2, 250, 50)});
  frame({touchUp(2, 250, 50)});
  EXPECT_THAT(clicks, ElementsAre("B:up"));
}

// The GUI has the whole output whatever its shape: no band around a middle part of it is
// kept from the buttons (the widgets' letterboxed area is theirs alone).
TEST_F(Clicks, OnEveryShapeTheWholeScreenTakesPresses) {
  for (const auto& [w, h] : {std::pair{300, 300}, {1000, 100}, {1920, 1080}}) {
    // Set before the frame so that the presses below are judged against the new output shape. The
    // three shapes are a square, a very wide strip and 16:9.
    engine.platform().viewport = Viewport::fit(w, h);
    // One fixture serves all the shapes, so the clicks of the previous round have to go first.
    clicks.clear();
    frame({down(2, 2)});  // A's top-left corner, the screen's too
    frame({up(2, 2)});
    frame({down(298, 98)});  // B's far corner
    frame({up(298, 98)});
    EXPECT_THAT(clicks, ElementsAre("A:up", "B:up")) << w << "x" << h;
  }
}

// V lies at y 200 to 300, below A and B, so only V could add a click here. While showA is false
// the button is not even called, and that pass ends the hold. Otherwise the second release, on the
// reappeared button, would complete the old press.
TEST_F(Clicks, APressedButtonThatVanishesIsNoLongerPressed) {
  bool showA = true;
  probe("Vanishing", [&](Gui& g) {
    if (showA && g.button({0, 200, 100, 100}, "V", g.skin().button)) clicks.push_back("V");
  });
  frame({down(50, 250)});
  showA = false;
  frame({up(50, 250)});  // released while it was not there: the press is over
  showA = true;
  frame({up(50, 250)});
  EXPECT_THAT(clicks, IsEmpty());
}

// --- events taken by the control in front -------------------------------------------------------

class Overlap : public GuiFixture {
 protected:
  /// Front (depth -1) and Back (depth 1) buttons; Back's spans further right.
  Overlap() {
    // Back is created first on purpose: with equal depths it would get events before Front, so
    // only the depths can explain Front coming first.
    probe("Back", [this](Gui& g) {
      g.setDepth(backDepth);
      seen.push_back(std::string("Back:") + passName(g.event().type));
      if (g.button({0, 0, 200, 100}, "back", g.skin().button)) clicks.push_back("Back");
    });
    probe("Front", [this](Gui& g) {
      g.setDepth(-1);
      seen.push_back(std::string("Front:") + passName(g.event().type));
      if (g.button({0, 0, 100, 100}, "front", g.skin().button)) clicks.push_back("Front");
    });
    frame();  // the depths take effect
    // Drops the entries of the setup repaint, leaving the tests with just their own passes.
    seen.clear();
  }
  // Read by the hook in each pass, so a test can change it between frames.
  int backDepth = 1;
  std::vector<std::string> clicks, seen;
};

TEST_F(Overlap, TheControlInFrontTakesThePressAndTheOneBehindSeesItUsed) {
  frame({down(50, 50)});
  // A used event is still delivered to the behaviours behind, with its type changed, so Back's
  // hook runs but its button does not react. In the repaint Back comes first and Front is painted
  // over it.
  EXPECT_THAT(seen, ElementsAre("Front:down", "Back:used", "Back:repaint", "Front:repaint"));
  frame({up(50, 50)});
  EXPECT_THAT(clicks, ElementsAre("Front"));
}

TEST_F(Overlap, WhereOnlyTheBackOneIsItGetsTheClick) {
  // Back reaches x = 200 and Front ends at 100, so Front sees the event first at x = 150, leaves
  // it alone, and it goes on to Back unused.
  frame({down(150, 50), up(150, 50)});
  EXPECT_THAT(clicks, ElementsAre("Back"));
}

TEST_F(Overlap, ANewDepthBringsTheOtherToTheFront) {
  backDepth = -5;
  // This frame lets the hook ask for -5. Without it the press pass would still run in the old
  // order, and Front would take the press before the new depth counted.
  frame();
  frame({down(50, 50), up(50, 50)});
  EXPECT_THAT(clicks, ElementsAre("Back"));
}

// --- the matrix ---------------------------------------------------------------------------------

struct MatrixCase {
  const char* name;
  // Scale x, scale y, then the shift in pixels: a coordinate is multiplied first and shifted
  // after. With {2, 2, 100, 0}, x = 50 lands on 50 * 2 + 100 = 200.
  GuiMatrix matrix;
  Rect button;  // GUI units
  Rect pixels;  // where it is drawn
  Vec2 at;      // screen point pressed and released
  bool clicked;
};
void PrintTo(const MatrixCase& c, std::ostream* os) { *os << c.name; }

class MatrixTable : public GuiFixture, public ::testing::WithParamInterface<MatrixCase> {};

TEST_P(MatrixTable, TheMatrixPlacesTheDrawingAndTheHitTest) {
  const MatrixCase& c = GetParam();
  int clicks = 0;
  probe("Scaled", [&](Gui& g) {
    g.setMatrix(c.matrix);
    if (g.button(c.button, "x", g.skin().button)) ++clicks;
  });
  frame();
  // The default button style draws no background, so its caption is the only command, and with no
  // padding the caption's rectangle is the button's own.
  ASSERT_THAT(drawn(), SizeIs(1));
  EXPECT_EQ(drawn()[0].rect, c.pixels);
  // The default font size of 32 follows the vertical scale: 16 pixels at half scale, 64 at double.
  EXPECT_FLOAT_EQ(drawn()[0].fontPixels, 32 * c.matrix.sy);
  frame({down(c.at.x, c.at.y), up(c.at.x, c.at.y)});
  EXPECT_EQ(clicks, c.clicked ? 1 : 0);
}

// At half scale the button covers x 895 to 959, so (1800,30) is inside its GUI rectangle but off
// the drawn one. At double scale it covers 20 to 120, which 119 and 121 bracket. Translated, it
// covers 300 to 350 by 100 to 150, and (10,10) hits only the unshifted rectangle. The cases that
// must miss thus catch a hit test that ignores the matrix.
INSTANTIATE_TEST_SUITE_P(Gui, MatrixTable,
                         ::testing::Values(MatrixCase{"HalfScaleInside",
                                                      {0.5f, 0.5f, 0, 0},
                                                      {1790, 20, 128, 128},
                                                      {895, 10, 64, 64},
                                                      {900, 20},
                                                      true},
                                           MatrixCase{"HalfScaleAtReferencePoint",
                                                      {0.5f, 0.5f, 0, 0},
                                                      {1790, 20, 128, 128},
                                                      {895, 10, 64, 64},
                                                      {1800, 30},
                                                      false},
                                           MatrixCase{"DoubleScaleFarCorner",
                                                      {2, 2, 0, 0},
                                                      {10, 10, 50, 50},
                                                      {20, 20, 100, 100},
                                                      {119, 119},
                                                      true},
                                           MatrixCase{"DoubleScaleJustOutside",
                                                      {2, 2, 0, 0},
                                                      {10, 10, 50, 50},
                                                      {20, 20, 100, 100},
                                                      {121, 60},
                                                      false},
                                           MatrixCase{"Translated",
                                                      {1, 1, 300, 100},
                                                      {0, 0, 50, 50},
                                                      {300, 100, 50, 50},
                                                      {310, 110},
                                                      true},
                                           MatrixCase{"TranslatedAwayFromOrigin",
                                                      {1, 1, 300, 100},
                                                      {0, 0, 50, 50},
                                                      {300, 100, 50, 50},
                                                      {10, 10},
                                                      false}),
                         [](const auto& c) { return std::string(c.param.name); });

// --- the draw list ------------------------------------------------------------------------------

class Repaint : public GuiFixture {
 protected:
  Repaint() {
    style.fontSize = 40;
    style.alignment = TextAnchor::MiddleCenter;
    style.wordWrap = true;
    // Left, top, right, bottom. The four values differ so that a mix-up of sides changes the text
    // rectangle checked in expectButton().
    style.padding = {10, 5, 20, 15};
    // Each state gets its own text colour and its own texture, so a wrong state shows in both draw
    // commands.
    style.normal = {{1, 0, 0, 1}, normalBg};
    style.hover = {{0, 1, 0, 1}, hoverBg};
    style.active = {{0, 0, 1, 1}, activeBg};
    probe("Panel", [this](Gui& g) {
      g.setMatrix(GuiMatrix{0.5f, 0.5f, 0, 0});
      g.button({100, 100, 200, 100}, "Play", style);
    });
  }
  /// The button's background and text commands of the last repaint.
  void expectButton(const std::shared_ptr<const Texture>& bg, const Color& text) {
    // In a helper an ASSERT leaves only the helper; the calling test goes on with its next frame.
    ASSERT_THAT(drawn(), SizeIs(2));
    EXPECT_EQ(drawn()[0].kind, DrawCommand::Kind::Texture);
    // Compares pointers, which tells the three backgrounds apart although they are equal in size
    // and content.
    EXPECT_EQ(drawn()[0].texture, bg);
    EXPECT_EQ(drawn()[0].rect, (Rect{50, 50, 100, 50}));
    const DrawCommand& t = drawn()[1];
    EXPECT_EQ(t.kind, DrawCommand::Kind::Text);
    EXPECT_EQ(t.text, "Play");
    // In GUI units the padding turns (100,100,200,100) into (110,105,170,80): the width loses 10 +
    // 20, the height 5 + 15. Halving that gives (55,52.5,85,40).
    EXPECT_EQ(t.rect, (Rect{55, 52.5f, 85, 40}));  // padding shrinks it, then the matrix
    EXPECT_FLOAT_EQ(t.fontPixels, 20);
    EXPECT_EQ(t.font, "DejaVu Sans:style=Bold");
    EXPECT_EQ(t.alignment, TextAnchor::MiddleCenter);
    EXPECT_TRUE(t.wordWrap);
    EXPECT_EQ(t.color, text);
  }
  // These initialisers run before the constructor's body, which copies the pointers into the
  // style.
  std::shared_ptr<const Texture> normalBg = picture("n"), hoverBg = picture("h"),
                                 activeBg = picture("a");
  GuiStyle style;
};

TEST_F(Repaint, AButtonDrawsItsStateByThePointer) {
  frame({moveTo(10, 10)});
  expectButton(normalBg, {1, 0, 0, 1});
  frame({moveTo(60, 60)});  // pixels (60,60) are inside (50,50,100,50)
  expectButton(hoverBg, {0, 1, 0, 1});
  frame({down(60, 60)});
  expectButton(activeBg, {0, 0, 1, 1});
  // The button is still held, but with the pointer off it the active look must go, and hover must
  // not take its place.
  frame({moveTo(10, 10)});  // held, dragged off
  expectButton(normalBg, {1, 0, 0, 1});
  // The release comes in the same frame as the return. The repaint runs after both events, so it
  // shows a released button under a mouse that is still there: hover, not active.
  frame({moveTo(60, 60), up(60, 60)});
  expectButton(hoverBg, {0, 1, 0, 1});
}

TEST_F(Repaint, ALiftedFingerLeavesNoHover) {
  frame({touchDown(4, 60, 60)});
  expectButton(activeBg, {0, 0, 1, 1});
  // The finger lifts at the very point where a released mouse leaves the button in its hover look;
  // a touch leaves no pointer behind to hover with.
  frame({touchUp(4, 60, 60)});
  expectButton(normalBg, {1, 0, 0, 1});
}

TEST_F(Repaint, LabelsBoxesAndPicturesInCallOrder) {
  const auto pic = picture("star", 20, 10);
  GuiStyle boxStyle = gui.skin().box;
  boxStyle.normal.background = normalBg;
  GuiStyle picStyle = gui.skin().button;
  picStyle.alignment = TextAnchor::MiddleCenter;
  probe("More", [&](Gui& g) {
    g.label({0, 0, 300, 50}, "Score", g.skin().label);
    g.label({0, 0, 300, 50}, "", g.skin().label);  // empty text draws nothing
    g.box({10, 20, 30, 40}, "", boxStyle);
    g.drawTexture({5, 6, 70, 80}, pic);
    g.button({0, 100, 100, 100}, pic, picStyle);
  });
  // Moves the pointer away from all the buttons, so that each is drawn in its normal state.
  frame({moveTo(1000, 1000)});
  // Four commands follow the Panel's two: the label, the box's background, the stretched picture
  // and the button's picture. The empty label and the box's empty text add none.
  ASSERT_THAT(drawn(), SizeIs(6));  // the Panel's two, then these
  const DrawCommand& label = drawn()[2];
  EXPECT_EQ(label.kind, DrawCommand::Kind::Text);
  EXPECT_EQ(label.rect, (Rect{0, 0, 300, 50}));
  // The full 32, although the Panel drawn just before halves everything: its matrix ends with its
  // own hook.
  EXPECT_FLOAT_EQ(label.fontPixels, 32);
  EXPECT_EQ(label.color, (Color{1, 1, 1, 1}));
  EXPECT_EQ(label.alignment, TextAnchor::UpperLeft);
  EXPECT_EQ(drawn()[3].texture, normalBg);
  EXPECT_EQ(drawn()[3].rect, (Rect{10, 20, 30, 40}));
  EXPECT_EQ(drawn()[4].texture, pic);
  EXPECT_EQ(drawn()[4].rect, (Rect{5, 6, 70, 80}));  // stretched
  EXPECT_EQ(drawn()[5].texture, pic);
  // The 20 by 10 picture grows by 100 / 20 = 5 to 100 by 50. Of the button's height of 100, 50 is
  // left over, and half of it above the picture moves y from 100 to 125.
  EXPECT_EQ(drawn()[5].rect, (Rect{0, 125, 100, 50}));  // fitted, centred, its shape kept
}

TEST_F(Repaint, AStyleCaptionShowsOnAButtonWithoutWordsInThePlayersLanguage) {
  engine.addModule(std::make_unique<Strings>())
      .use(StringTable::fromText(R"({"menu.play": "Spielen"})", "de.json"), "de");
  // A copy, because the Panel draws with `style` itself and must stay without a caption and a fit
  // group.
  GuiStyle captioned = style;
  captioned.caption = "menu.play";
  captioned.fitGroup = "main";
  std::vector<std::string> words;
  probe("Captions", [&](Gui& g) {
    g.button({0, 200, 100, 50}, "", captioned, "play");
    g.button({0, 300, 100, 50}, "Go", captioned, "go");  // its own words win
  });
  frame({moveTo(1000, 1000)});
  // Keeps only the text commands, as each button draws a background too. The group is joined to
  // the words so that one comparison checks both: "Go" keeps its own words but still belongs to
  // "main".
  for (const DrawCommand& c : drawn())
    if (c.kind == DrawCommand::Kind::Text) words.push_back(c.text + "/" + c.fitGroup);
  EXPECT_THAT(words, ElementsAre("Play/", "Spielen/main", "Go/main"));  // the Panel's first
}

TEST_F(Repaint, PointerPassesDrawNothing) {
  std::vector<std::size_t> sizes;
  probe("Checker", [&](Gui& g) {
    // The difference is measured, not the total, so that commands already in the list from
    // elsewhere do not count.
    const std::size_t before = g.drawList().commands.size();
    g.label({0, 0, 10, 10}, "x", g.skin().label);
    g.button({0, 0, 10, 10}, "y", g.skin().button);
    g.drawTexture({0, 0, 10, 10}, normalBg);
    if (g.event().type != GuiEvent::Type::Repaint)
      sizes.push_back(g.drawList().commands.size() - before);
  });
  frame();
  frame({down(5, 5), moveTo(6, 6), up(5, 5)});
  // One zero for each of the three events; the repaints are left out by the type check above, and
  // the first frame has nothing else.
  EXPECT_THAT(sizes, ElementsAre(0u, 0u, 0u));
  // The Panel's two, then the label, the button's text and the texture. A list that was not
  // cleared between the two repaints would hold 10.
  EXPECT_THAT(drawn(), SizeIs(2 + 3));  // the list is the last repaint's alone
}

}  // namespace
}  // namespace engine::test
