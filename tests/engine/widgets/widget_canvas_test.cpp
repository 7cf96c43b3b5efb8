// The widget canvas: where buttons take the pointer at any screen size, what counts as a click,
// hover and code-driven highlights, what inactive widgets do, and the drawing order.
#include "engine/widgets/widget_canvas.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/assets/registry.h"
#include "engine/core/scene.h"
#include "engine/widgets/widget_components.h"
#include "tests/engine/widgets/widget_fixture.h"

namespace engine::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// --- where a button takes the pointer ----------------------------------------------------------

struct HitCase {
  // Screen size and pointer position, both in screen pixels. Pixel y grows downwards while widget
  // y grows upwards, so a widget at (x, y) on a 1920x1080 screen is centred at pixel (960 + x, 540
  // - y).
  int width, height;
  float x, y;
  bool inside;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// HitCase. Without it a failing case would be reported as raw bytes.
void PrintTo(const HitCase& c, std::ostream* os) {
  *os << c.width << "x" << c.height << " at " << c.x << ", " << c.y
      << (c.inside ? " inside" : " outside");
}

enum class Pointer { Mouse, Finger };

void PrintTo(Pointer p, std::ostream* os) { *os << (p == Pointer::Mouse ? "mouse" : "finger"); }

// Combine below pairs both pointers with all 15 positions, which makes 30 tests. Mouse and finger
// must agree on every edge.
class ButtonHit : public WidgetFixture,
                  public ::testing::WithParamInterface<std::tuple<Pointer, HitCase>> {};

// A button at widget (0, 0) of size (200, 100): pixels 860..1060 x 490..590 at 1920x1080, and
// half of everything at 960x540. Edges: the left and top ones belong to the button.
const std::vector<HitCase> kHitCases = {
    {1920, 1080, 960, 540, true},
    {1920, 1080, 860, 490, true},
    {1920, 1080, 1059.5f, 589.5f, true},
    {1920, 1080, 859.5f, 540, false},
    {1920, 1080, 1060, 540, false},
    {1920, 1080, 960, 489.5f, false},
    {1920, 1080, 960, 590, false},
    {960, 540, 480, 270, true},
    {960, 540, 430, 245, true},
    {960, 540, 529.5f, 294.5f, true},
    {960, 540, 429.5f, 270, false},
    {960, 540, 530, 270, false},
    {960, 540, 480, 244.5f, false},
    {960, 540, 480, 295, false},
    // Where the 1920x1080 button's edge would be: outside at the smaller size.
    {960, 540, 860, 490, false},
};

// Press and release arrive in the same frame and at the same pixel, so the only thing that decides
// the outcome is whether that pixel lies in the button.
TEST_P(ButtonHit, PressAndReleaseAtAPixelClicksOnlyInsideTheButton) {
  const auto& [pointer, c] = GetParam();
  screen(c.width, c.height);
  button("B", {0, 0}, {200, 100});
  if (pointer == Pointer::Mouse)
    frame({down(c.x, c.y), up(c.x, c.y)});
  else
    frame({touchDown(3, c.x, c.y), touchUp(3, c.x, c.y)});
  // The fixture's button() gives each button a binding that appends its name to clicked, so the
  // size of the list is the number of clicks.
  EXPECT_EQ(clicked.size(), c.inside ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ButtonHit,
                         ::testing::Combine(::testing::Values(Pointer::Mouse, Pointer::Finger),
                                            ::testing::ValuesIn(kHitCases)));

// The group has no size of its own and serves only as a parent. Its scale must stretch both the
// child's offset and the child's size.
TEST_F(WidgetFixture, ParentsMoveAndScaleTheirWidgets) {
  Panel& group = panel("Group", {300, -200}, {});
  group.object().transform().setLocalScale({2, 2, 1});
  button("B", {50, 0}, {100, 50}, &group.object());  // at 300 + 2 x 50 = 400 units, 200 x 100
  // Widget y is -200, so the pixel is 540 + 200. The button covers pixels 1260..1460 x 690..790.
  EXPECT_EQ(canvas.buttonAt({960 + 400, 540 + 200}),
            group.object().children()[0]->getComponent<Button>());
  // Pressed one pixel inside the top left corner and released one pixel inside the bottom right
  // one: any two points of the same button make a click.
  frame({down(960 + 301, 540 + 151), up(960 + 499, 540 + 249)});
  EXPECT_THAT(clicked, ElementsAre("B"));
  // One pixel left of the edge at 1260. The list keeps growing through a test, so an unchanged
  // list means no new click.
  frame({down(960 + 299, 540 + 200), up(960 + 299, 540 + 200)});
  EXPECT_THAT(clicked, ElementsAre("B"));
}

// --- what a click is ------------------------------------------------------------------------

TEST_F(WidgetFixture, AClickIsAPressAndAReleaseOnTheSameButton) {
  button("A", {-200, 0}, {100, 100});  // pixels 710..810
  button("B", {200, 0}, {100, 100});   // pixels 1110..1210
  frame({down(760, 540), up(1160, 540)});
  frame({down(1160, 540), up(760, 540)});
  frame({down(20, 20), up(760, 540)});  // pressed on nothing
  EXPECT_THAT(clicked, IsEmpty());

  // Held over several frames, wandering off and back: still a click.
  frame({down(760, 540)});
  // Over B with the press still held. Leaving A does not drop the press, and passing over B does
  // not move it there; only the place of the release counts.
  frame({moveTo(1160, 540)});
  frame({moveTo(770, 545), up(770, 545)});
  EXPECT_THAT(clicked, ElementsAre("A"));
  // The press is used up: a second release clicks nothing.
  frame({up(770, 545)});
  EXPECT_THAT(clicked, ElementsAre("A"));
}

// Presses are remembered per finger id, so two can be held at once without one replacing the
// other.
TEST_F(WidgetFixture, EachFingerPressesItsOwnButton) {
  button("A", {-200, 0}, {100, 100});
  button("B", {200, 0}, {100, 100});
  frame({touchDown(0, 760, 540), touchDown(1, 1160, 540)});
  // The fingers lift in the opposite order to their presses, and the clicks follow the releases: B
  // first, then A.
  frame({touchUp(1, 1160, 540), touchUp(0, 760, 540)});
  EXPECT_THAT(clicked, ElementsAre("B", "A"));

  // One finger presses, another lets go over the same button: no click.
  frame({touchDown(0, 760, 540), touchDown(1, 20, 20)});
  // Finger 1 went down on nothing, and the press on A belongs to finger 0, which is still down.
  frame({touchUp(1, 760, 540)});
  EXPECT_THAT(clicked, ElementsAre("B", "A"));
}

TEST_F(WidgetFixture, ACancelledTouchDoesNotClick) {
  button("A", {0, 0}, {100, 100});
  frame({touchDown(0, 960, 540)});
  // The cancel comes at a pixel inside the button, where an ordinary release would click, so the
  // position cannot be what prevents it.
  frame({touchCancel(0, 960, 540)});
  EXPECT_THAT(clicked, IsEmpty());
}

// A target for a binding made by name through the registry; it counts calls so that a double call
// would show.
class Counter final : public Behaviour {
 public:
  void bump() { ++bumps; }
  int bumps = 0;
};

/// Handles the click message as a level button's own behaviour does.
class ClickListener final : public Behaviour {
 public:
  // Subscribes in the constructor, so the listener hears messages from the moment it is added to
  // an object.
  ClickListener() {
    onMessage("OnClick", [this] { ++heard; });
  }
  int heard = 0;
};

TEST_F(WidgetFixture, AClickCallsTheBoundMethodOnceAndNothingOnceTheTargetIsGone) {
  ComponentRegistry registry;
  registry.add<Counter>("Counter").method("Bump", &Counter::bump);
  Object& keeper = engine.createObject("Keeper");
  auto& counter = keeper.addComponent<Counter>();
  engine.finishCreation(keeper);

  Button& b = button("B", {0, 0}, {200, 100});
  // Assigning the whole list drops the fixture's recording binding, so clicked stays empty in this
  // test and the counter is what shows a click.
  b.onClick = {registry.bindMethod(keeper, "", "Bump")};
  ASSERT_TRUE(b.onClick[0]);
  frame({down(960, 540), up(960, 540)});
  // A further frame without input: a click that was repeated in the next frame would raise the
  // count to 2.
  frame();
  EXPECT_EQ(counter.bumps, 1);

  // The reference to counter must not be used from here on, because its component goes with the
  // keeper.
  engine.destroy(keeper);
  frame();
  frame({down(960, 540), up(960, 540)});
  // Bindings that throw are logged, as AFailingBindingIsLoggedAndTheNextStillRuns shows, so an
  // empty log means the click on the dead target passed quietly.
  EXPECT_THAT(engine.log().lines(), IsEmpty());
}

TEST_F(WidgetFixture, TheClickMessageClicksAndAPointerClickSendsIt) {
  Button& b = button("B", {0, 0}, {200, 100});
  auto& listener = b.object().addComponent<ClickListener>();
  // No pointer is involved: the message alone runs the button's onClick, and another component on
  // the same object hears it too.
  b.object().sendMessage(Button::kClickMessage);
  EXPECT_THAT(clicked, ElementsAre("B"));
  EXPECT_EQ(listener.heard, 1);

  // Both lists grow by exactly one. The message sent by a pointer click must not count as a second
  // click.
  frame({down(960, 540), up(960, 540)});
  EXPECT_THAT(clicked, ElementsAre("B", "B"));
  EXPECT_EQ(listener.heard, 2);
}

// Three states are tried one at a time, each undone before the next, so that none hides a failure
// of another. The single check at the end covers all five attempts.
TEST_F(WidgetFixture, AButtonThatIsNotInteractableOrNotActiveIgnoresClicksAndTheMessage) {
  Button& b = button("B", {0, 0}, {200, 100});
  b.interactable = false;
  frame({down(960, 540), up(960, 540)});
  b.object().sendMessage(Button::kClickMessage);
  b.interactable = true;
  b.setEnabled(false);
  frame({down(960, 540), up(960, 540)});
  b.object().sendMessage(Button::kClickMessage);
  b.setEnabled(true);
  // Here the whole object is off, not just the component. Only the message is tried; pointer
  // clicks on inactive objects are covered by AnInactivePanelsButtonsNeitherDrawNorClick.
  b.object().setActive(false);
  b.object().sendMessage(Button::kClickMessage);
  EXPECT_THAT(clicked, IsEmpty());
}

TEST_F(WidgetFixture, AFailingBindingIsLoggedAndTheNextStillRuns) {
  Button& b = button("B", {0, 0}, {200, 100});
  // Inserted ahead of the fixture's recording binding. Placed after it, the test would pass even
  // if an exception stopped the rest of the list.
  b.onClick.insert(b.onClick.begin(), [] { throw std::runtime_error("binding broke"); });
  frame({down(960, 540), up(960, 540)});
  EXPECT_THAT(clicked, ElementsAre("B"));
  // Must be an ASSERT: with an empty log the index in the next check would be out of range.
  ASSERT_EQ(engine.log().lines().size(), 1u);
  EXPECT_THAT(engine.log().lines()[0], ::testing::HasSubstr("binding broke"));
}

// --- in front and behind --------------------------------------------------------------------

TEST_F(WidgetFixture, TheFrontButtonTakesThePointer) {
  // Pixels 760..1160 x 440..640. The child takes 910..1010 in the middle and Later takes
  // 1060..1160 on the right, so only the click at 810 is left for the parent.
  Button& parent = button("Parent", {0, 0}, {400, 200});
  button("Child", {0, 0}, {100, 100}, &parent.object());
  button("Later", {150, 0}, {100, 100});  // a later root lies over the parent's right part
  frame({down(960, 540), up(960, 540)});
  frame({down(960 + 150, 540), up(960 + 150, 540)});
  frame({down(960 - 150, 540), up(960 - 150, 540)});
  EXPECT_THAT(clicked, ElementsAre("Child", "Later", "Parent"));
}

// The text both names the case in failure output and selects which widget the test builds, so it
// has to match the strings compared in the test body.
struct FrontCase {
  const char* what;
  bool backClicks;
};

void PrintTo(const FrontCase& c, std::ostream* os) { *os << c.what; }

class InFront : public WidgetFixture, public ::testing::WithParamInterface<FrontCase> {};

// The front widget covers the pixel at the centre of Back in every case. What differs is whether
// it catches the pointer or lets it through.
TEST_P(InFront, OnlyWidgetsThatCatchThePointerHideTheButtonBehind) {
  const std::string what = GetParam().what;
  button("Back", {0, 0}, {200, 100});
  if (what == "panel" || what == "blocking panel") {
    Panel& p = panel("Front", {0, 0}, {400, 400});
    // The picture makes the panel visible, which shows that being drawn is not enough to block:
    // only blocksPointer does that.
    p.picture = picture("cover");
    p.blocksPointer = what == "blocking panel";
  } else if (what == "label") {
    label("Front", {0, 0}, "over");
  } else {
    // Any text not matched above ends up here. The button takes no clicks itself, so a click
    // counted below can only come from Back.
    button("Front", {0, 0}, {400, 400}).interactable = false;
  }
  frame({down(960, 540), up(960, 540)});
  EXPECT_EQ(clicked.size(), GetParam().backClicks ? 1u : 0u) << what;
}

INSTANTIATE_TEST_SUITE_P(Widgets, InFront,
                         ::testing::Values(FrontCase{"panel", true}, FrontCase{"label", true},
                                           FrontCase{"blocking panel", false},
                                           FrontCase{"idle button", false}));

// controlAt asks whether anything catches the pointer at a pixel, which is wider than buttonAt:
// blocking panels and buttons that take no clicks count too.
TEST_F(WidgetFixture, PressesOnWidgetsThatCatchThePointerAreTheWidgets) {
  button("Next", {0, 0}, {200, 100});                                // pixels 860..1060 x 490..590
  button("Locked", {400, 0}, {200, 100}).interactable = false;       // 1260..1460
  panel("Backdrop", {-400, 0}, {200, 100}).picture = picture("look");  // 460..660
  panel("Modal", {0, 300}, {200, 100}).blocksPointer = true;         // y 190..290
  label("Text", {-400, 300}, "over");
  EXPECT_TRUE(canvas.controlAt({960, 540}));
  EXPECT_TRUE(canvas.controlAt({1360, 540})) << "a button that takes no clicks still covers";
  EXPECT_TRUE(canvas.controlAt({960, 240})) << "a panel that blocks the pointer";
  EXPECT_FALSE(canvas.controlAt({560, 540})) << "a panel that lets the pointer through";
  EXPECT_FALSE(canvas.controlAt({560, 240})) << "a label";
  EXPECT_FALSE(canvas.controlAt({1700, 900}));
  // The mouse presses on a button while a finger presses on empty screen, so the two flags must
  // differ. One flag shared by all pointers would fail here.
  frame({down(960, 540), touchDown(0, 1700, 900)});
  EXPECT_TRUE(engine.input().pointerOnControl());
  ASSERT_EQ(engine.input().touchCount(), 1u);
  EXPECT_FALSE(engine.input().touches()[0].onControl);
}

// --- hover and highlight --------------------------------------------------------------------

TEST_F(WidgetFixture, TheMouseOverAButtonHighlightsIt) {
  // A covers x 860..1060 and Front 960..1160, so 900 is over A alone and 1040 is over both.
  Button& a = button("A", {0, 0}, {200, 100});
  Button& front = button("Front", {100, 0}, {200, 100});  // over A's right half
  frame({moveTo(900, 540)});
  EXPECT_TRUE(a.hovered());
  EXPECT_TRUE(a.highlighted());
  frame();  // the mouse stays where it was
  EXPECT_TRUE(a.highlighted());
  frame({moveTo(1040, 540)});  // over both: only the front one
  EXPECT_FALSE(a.highlighted());
  EXPECT_TRUE(front.highlighted());
  frame({moveTo(20, 20)});
  EXPECT_FALSE(a.highlighted());
  EXPECT_FALSE(front.highlighted());
}

TEST_F(WidgetFixture, HoverNeedsTheMouseAButtonThatTakesClicksAndHighlightEnabled) {
  Button& b = button("B", {0, 0}, {200, 100});
  frame({touchDown(0, 960, 540)});
  EXPECT_FALSE(b.highlighted()) << "a finger does not hover";
  frame({touchUp(0, 960, 540), moveTo(960, 540)});
  EXPECT_TRUE(b.highlighted());
  // Checked without a frame in between: highlighted() follows this switch at once, and the hover
  // underneath is kept for when it is switched back on.
  b.highlightEnabled = false;
  EXPECT_FALSE(b.highlighted());
  b.highlightEnabled = true;
  b.interactable = false;
  frame();
  EXPECT_FALSE(b.highlighted());
  b.interactable = true;
  frame();
  EXPECT_TRUE(b.highlighted());
  // Off and on again with no frame between, so the hover has to be cleared by the deactivation
  // itself and not by the next pointer update.
  b.object().setActive(false);
  b.object().setActive(true);
  EXPECT_FALSE(b.hovered()) << "hiding a button forgets the hover";
}

// Whichever the player used last owns the highlight: the keys light what code switched on,
// the pointer what it is over, never both at once.
TEST_F(WidgetFixture, TheLastDeviceUsedOwnsTheHighlight) {
  Button& keys = button("Keys", {-400, 0}, {200, 100});
  Button& mouse = button("Mouse", {400, 0}, {200, 100});
  // This stays switched on until the test clears it near the end. In between only the device in
  // charge changes, and with it whether the button shows as highlighted.
  keys.setHighlighted(true);  // as key navigation does
  frame();
  EXPECT_TRUE(keys.highlighted()) << "the keys lead at first";
  EXPECT_FALSE(mouse.highlighted());
  frame({moveTo(1360, 540)});  // over "Mouse"
  EXPECT_FALSE(keys.highlighted());
  EXPECT_TRUE(mouse.highlighted());
  // The fixture's frame() is used here for pointer events only, so a key frame is spelled out. The
  // key has to come between beginFrame and engine.frame to count as pressed in this frame.
  engine.input().beginFrame();
  engine.input().keyDown(engine::Key::DownArrow);
  engine.frame(1.0f / 60);
  EXPECT_TRUE(keys.highlighted()) << "a key press takes it back";
  EXPECT_FALSE(mouse.highlighted()) << "though the mouse still rests there";
  frame({moveTo(20, 20)});
  EXPECT_FALSE(keys.highlighted()) << "a move over nothing lights nothing";
  EXPECT_FALSE(mouse.highlighted());
  // With the code-driven highlight off, the key press hands control back to the keys, but there is
  // nothing left for them to light.
  keys.setHighlighted(false);
  engine.input().beginFrame();
  engine.input().keyDown(engine::Key::Return);
  engine.frame(1.0f / 60);
  EXPECT_FALSE(keys.highlighted());
}

TEST_F(WidgetFixture, AHighlightedButtonDrawsItsHighlightLook) {
  Button& b = button("B", {0, 0}, {200, 100});
  b.picture = picture("normal");
  b.color = {1, 1, 1, 1};
  b.highlightColor = Color{1, 0, 0, 1};
  b.text = "Go";
  b.look.color = {0, 0, 0, 1};
  b.highlightTextColor = Color{0, 1, 0, 1};
  frame();
  // The picture is drawn first and the text over it, so index 0 is the picture and index 1 the
  // text throughout this test.
  ASSERT_EQ(drawn().size(), 2u);
  EXPECT_EQ(drawn()[0].texture, b.picture);
  EXPECT_EQ(drawn()[0].color, (Color{1, 1, 1, 1}));
  EXPECT_EQ(drawn()[1].color, (Color{0, 0, 0, 1}));

  // No pointer has moved in this test, so the highlight set from code is the one that shows.
  b.setHighlighted(true);
  frame();
  EXPECT_EQ(drawn()[0].texture, b.picture) << "no highlight picture: the normal one";
  EXPECT_EQ(drawn()[0].color, (Color{1, 0, 0, 1}));
  EXPECT_EQ(drawn()[1].color, (Color{0, 1, 0, 1}));

  b.highlightPicture = picture("lit");
  // The highlight colours are optional. Once reset, the button falls back to its normal colours
  // even while highlighted, and each part falls back on its own.
  b.highlightColor.reset();
  b.highlightTextColor.reset();
  frame();
  EXPECT_EQ(drawn()[0].texture, b.highlightPicture);
  EXPECT_EQ(drawn()[0].color, (Color{1, 1, 1, 1})) << "no highlight tint: the normal one";
  EXPECT_EQ(drawn()[1].color, (Color{0, 0, 0, 1}));
}

// --- shown and hidden, and the drawing order ------------------------------------------------

TEST_F(WidgetFixture, AnInactivePanelsButtonsNeitherDrawNorClick) {
  Panel& p = panel("Win", {0, 0}, {800, 600});
  p.picture = picture("back");
  Button& b = button("Next", {0, 0}, {200, 100}, &p.object());
  b.picture = picture("next");
  // Only the panel is switched off. The button's own state is untouched, so it must be hidden
  // through its parent.
  p.object().setActive(false);
  frame({down(960, 540), up(960, 540)});
  EXPECT_THAT(drawn(), IsEmpty());
  EXPECT_THAT(clicked, IsEmpty());
  EXPECT_EQ(canvas.buttonAt({960, 540}), nullptr);

  p.object().setActive(true);
  frame({down(960, 540), up(960, 540)});
  // One command for the panel's picture and one for the button's. The button has no text set and
  // adds none.
  EXPECT_EQ(drawn().size(), 2u);
  EXPECT_THAT(clicked, ElementsAre("Next"));
}

TEST_F(WidgetFixture, ADisabledButtonNeitherDrawsNorClicks) {
  // The object stays active and just the Button component is disabled, unlike the panel test
  // above.
  Button& b = button("B", {0, 0}, {200, 100});
  b.picture = picture("b");
  b.setEnabled(false);
  frame({down(960, 540), up(960, 540)});
  EXPECT_THAT(drawn(), IsEmpty());
  EXPECT_THAT(clicked, IsEmpty());
}

// Shortens draw commands to one word each so that order can be compared as a list. Any command
// that is neither text nor a fill is taken to have a texture.
std::vector<std::string> names(const std::vector<DrawCommand>& commands) {
  std::vector<std::string> out;
  out.reserve(commands.size());
  for (const auto& c : commands)
    out.push_back(c.kind == DrawCommand::Kind::Text       ? c.text
                  : c.kind == DrawCommand::Kind::FillRect ? "fill"
                                                          : c.texture->name());
  return out;
}

TEST_F(WidgetFixture, PanelsDrawBeforeTheirChildrenAndSiblingsInTheOrderAdded) {
  Panel& first = panel("First", {0, 0}, {800, 600});
  first.picture = picture("first");
  // A background gives a fill command of its own, drawn under the panel's picture.
  first.background = {0, 0, 0, 0.5f};
  Button& ok = button("Ok", {0, -100}, {200, 100}, &first.object());
  ok.picture = picture("ok");
  ok.text = "OK";
  Panel& second = panel("Second", {0, 0}, {100, 100});
  second.picture = picture("second");
  // Added to the first panel after the second panel was made: still drawn with its parent.
  label("Score", {0, 100}, "42", &first.object());
  frame();
  EXPECT_THAT(names(drawn()), ElementsAre("fill", "first", "ok", "OK", "42", "second"));

  // The panel's box in pixels: 800 x 600 units about the centre.
  EXPECT_EQ(drawn()[1].rect, (Rect{560, 240, 800, 600}));
  // Centre at pixel (960, 640), because widget y is -100; less half of 200 x 100 gives the top
  // left corner (860, 590).
  EXPECT_EQ(drawn()[2].rect, (Rect{860, 590, 200, 100}));
}

// --- labels ---------------------------------------------------------------------------------

TEST_F(WidgetFixture, ALabelDrawsTheTextLastSetInItsBoxAtTheScreensScale) {
  // Half the size of the 1920x1080 layout, so one widget unit is half a pixel.
  screen(960, 540);
  Label& l = label("Score", {0, 100}, "0");
  l.size = {400, 80};
  l.look.fontSize = 48;
  l.look.alignment = TextAnchor::MiddleRight;
  frame();
  // Changed after a frame has already drawn "0", so text kept from that frame would be caught.
  l.setText("1250");
  EXPECT_EQ(l.text(), "1250");
  frame();
  ASSERT_EQ(drawn().size(), 1u);
  const DrawCommand& c = drawn()[0];
  EXPECT_EQ(c.kind, DrawCommand::Kind::Text);
  EXPECT_EQ(c.text, "1250");
  // Font size 48 at half scale.
  EXPECT_FLOAT_EQ(c.fontPixels, 24);
  EXPECT_EQ(c.alignment, TextAnchor::MiddleRight);
  // The centre is (480, 270 - 50) = (480, 220) and the 400 x 80 box shrinks to 200 x 40, which
  // puts the top left corner at (380, 200).
  EXPECT_EQ(c.rect, (Rect{380, 200, 200, 40}));

  l.object().transform().setLocalScale({2, 2, 1});
  frame();
  EXPECT_FLOAT_EQ(drawn()[0].fontPixels, 48) << "text grows with its object";
  // Empty text yields no draw command at all, not a command with an empty string.
  l.setText("");
  frame();
  EXPECT_THAT(drawn(), IsEmpty());
}

// --- copies of templates --------------------------------------------------------------------

/// A template built in code: a turned, stretched object with a button.
class TurnedButtonTemplate final : public Template {
 public:
  // Position, rotation and scale all differ from the defaults, so the test can tell which of them
  // survive the copying.
  Object& build(Engine& engine, Object* parent) const override {
    Object& o = engine.createObject("Cell", parent);
    o.transform().setLocalPosition({10, 20, 0});
    o.transform().setLocalRotation(Quat::euler({0, 0, 45}));
    o.transform().setLocalScale({2, 3, 1});
    o.addComponent<Button>().size = {100, 100};
    return o;
  }
  [[nodiscard]] const std::string& name() const override { return name_; }

 private:
  std::string name_ = "Cell";
};

TEST_F(WidgetFixture, ATemplateChildCopyHasNoRotationAndScaleOne) {
  Panel& grid = panel("Grid", {100, 0}, {});
  // The parent is turned and scaled as well. Only the copy's local values are reset, so it still
  // takes on the grid's scale.
  grid.object().transform().setLocalRotation(Quat::euler({0, 0, 30}));
  grid.object().transform().setLocalScale({0.5f, 0.5f, 1});
  const TurnedButtonTemplate cell;
  Object& copy = addWidgetChild(grid.object(), cell);
  EXPECT_EQ(copy.parent(), &grid.object());
  EXPECT_EQ(copy.transform().localRotation(), Quat{});
  EXPECT_EQ(copy.transform().localScale(), (Vec3{1, 1, 1}));
  // Unlike rotation and scale, the template's position is kept.
  EXPECT_EQ(copy.transform().localPosition(), (Vec3{10, 20, 0}));
  EXPECT_FLOAT_EQ(copy.transform().lossyScale().x, 0.5f);

  // Awake: the copy's button takes clicks at the parent's scale.
  copy.getComponent<Button>()->onClick.emplace_back([this] { clicked.emplace_back("Cell"); });
  // The grid's turn and scale shift the local (10, 20), so the world position is read back instead
  // of being worked out by hand.
  const Vec3 at = copy.transform().position();
  frame({down(960 + at.x + 24, 540 - at.y), up(960 + at.x + 24, 540 - at.y)});
  // At scale 0.5 the 100 unit button is 50 pixels wide, so its edge is 25 from the centre: 24 hits
  // and 26 misses. The hit box does not turn with the grid; in a box turned by 30 degrees, 26
  // would still be inside (26 x cos 30 is about 22.5).
  frame({down(960 + at.x + 26, 540 - at.y), up(960 + at.x + 26, 540 - at.y)});
  EXPECT_THAT(clicked, ElementsAre("Cell"));
}

}  // namespace
}  // namespace engine::test
