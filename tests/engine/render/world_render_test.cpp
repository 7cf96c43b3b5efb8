#include <gtest/gtest.h>

#include <SDL_image.h>

#include <string>
#include <vector>

#include "engine/render/animator.h"
#include "engine/render/debug_draw.h"
#include "engine/render/line_renderer.h"
#include "engine/render/sdl_ptr.h"
#include "engine/render/text_label.h"
#include "engine/tween/tweens.h"
#include "tests/engine/render/render_fixture.h"

namespace engine::test {
namespace {

using WorldRenderTest = RenderFixture;

// --- the camera's mapping ---------------------------------------------------------------------

struct MappingCase {
  // Becomes the last part of the test's name, so it may hold only letters, digits and underscores
  // and must differ from the other cases in the suite.
  const char* name;
  Vec3 camera;
  Vec3 sprite;
  int px, py;  // where the sprite's centre must land
};

class CameraMappingTest : public RenderFixture, public ::testing::WithParamInterface<MappingCase> {};

TEST_P(CameraMappingTest, SpriteCentreLandsWhereTheOrthographicViewPutsIt) {
  const MappingCase& c = GetParam();
  // The camera is moved before the frame is drawn. Four cases leave it at z 0, in the sprite's own
  // plane, and one puts it at z -10; the sprite must show in both, so its distance from the camera
  // has no say here.
  camera->object().transform().setPosition(c.camera);
  sprite("red", c.sprite);
  const Image img = frame();
  ASSERT_EQ(img.width, kW);
  ASSERT_EQ(img.height, kH);
  EXPECT_EQ(img.at(c.px, c.py), kRed);
  // The sprite is one unit (18 px) wide: 12 px away is background again, on every side.
  EXPECT_EQ(img.at(c.px + 12, c.py), kBackground);
  EXPECT_EQ(img.at(c.px - 12, c.py), kBackground);
  EXPECT_EQ(img.at(c.px, c.py + 12), kBackground);
  EXPECT_EQ(img.at(c.px, c.py - 12), kBackground);
}

// orthographicSize 5 is half the height; the width follows the 16:9 screen.
constexpr float kQuarterWidth = 5 * (320.0f / 180.0f) / 2;

// Pixels follow from 18 px per unit around the centre (160, 90), with y turned over. A quarter of
// the width is 4.444 units, or 80 px, giving 240; y 2.5 is 45 px up, giving 45; (-5, -2) is 90 px
// left and 36 px down, giving (70, 126). In the last case camera and sprite share x and y, so the
// sprite returns to the centre.
INSTANTIATE_TEST_SUITE_P(
    Cases, CameraMappingTest,
    ::testing::Values(MappingCase{"origin_at_centre", {}, {0, 0, 0}, 160, 90},
                      MappingCase{"three_quarters_across", {}, {kQuarterWidth, 0, 0}, 240, 90},
                      MappingCase{"y_is_up", {}, {0, 2.5f, 0}, 160, 45},
                      MappingCase{"left_and_down", {}, {-5, -2, 0}, 70, 126},
                      MappingCase{"camera_moved", {3, 1, -10}, {3, 1, 0}, 160, 90}),
    [](const auto& param) { return std::string(param.param.name); });

// --- other screen shapes ---------------------------------------------------------------------

/// The fixture's scene drawn on an output of another size, with that size's viewport.
class ScreenShapeTest : public RenderFixture {
 protected:
  Image frameOn(int w, int h) {
    // The viewport has to be set before the frame runs, because it belongs to the engine's
    // platform and not to the renderer made below. It stays at this size afterwards, so later
    // calls in the same test must set their own, as each call here does.
    engine.platform().viewport = Viewport::fit(w, h);
    auto other = Renderer::offscreen(engine, assets, w, h);
    engine.frame(1 / 60.0f);
    // This renderer is not added to the engine as a module, so engine.frame() does not draw with
    // it and render() has to be called by hand, after the frame has brought the scene up to date.
    other->render();
    return other->readPixels();
  }
};

struct ShapeCase {
  const char* name;
  int width, height;
  // The 16:9 box is 160/9 units wide and 10 high. A screen narrower than that gives width * 9 /
  // 160, for example 288 * 9 / 160 = 16.2; a wider one gives height / 10, which is 18 for 180 px.
  float ppu;               // pixels per world unit
  float centreX, centreY;  // where the camera looks
};

class SceneBoxTest : public ScreenShapeTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(SceneBoxTest, TheSixteenByNineBoxFitsTheWholeOutput) {
  const ShapeCase& c = GetParam();
  // Unit squares in the box's top-left and bottom-right corners: both on the screen, in place.
  const float right = 5 * 16.0f / 9 - 0.5f, top = 5 - 0.5f;
  sprite("red", {-right, top, 0});
  sprite("green", {right, -top, 0});
  const Image img = frameOn(c.width, c.height);
  const auto px = [&](float x) { return static_cast<int>(c.centreX + x * c.ppu); };
  const auto py = [&](float y) { return static_cast<int>(c.centreY - y * c.ppu); };
  EXPECT_EQ(img.at(px(-right), py(top)), kRed);
  EXPECT_EQ(img.at(px(-right + 0.75f), py(top)), kBackground);
  EXPECT_EQ(img.at(px(-right), py(top - 0.75f)), kBackground);
  EXPECT_EQ(img.at(px(right), py(-top)), kGreen);
  EXPECT_EQ(img.at(px(right - 0.75f), py(-top)), kBackground);
  EXPECT_EQ(img.at(px(right), py(-top + 0.75f)), kBackground);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, SceneBoxTest,
    ::testing::Values(ShapeCase{"sixteen_by_nine", 320, 180, 18, 160, 90},
                      // Taller than the box: it fits the width and stands on the bottom edge,
                      // with more room above.
                      ShapeCase{"sixteen_by_ten", 288, 180, 288 * 9 / 160.0f, 144, 99},
                      ShapeCase{"four_by_three", 240, 180, 240 * 9 / 160.0f, 120, 112.5f},
                      ShapeCase{"portrait", 180, 320, 180 * 9 / 160.0f, 90, 269.375f},
                      // Wider: it fits the height, in the middle, more showing at the sides.
                      ShapeCase{"twenty_one_by_nine", 420, 180, 18, 210, 90},
                      ShapeCase{"double_wide", 480, 180, 18, 240, 90},
                      ShapeCase{"triple_wide", 960, 180, 18, 480, 90}),
    [](const auto& param) { return std::string(param.param.name); });

// A sky as large as the box (`everywhere`) and a ground strip a little wider than it along the
// bottom (`sideways`), as the worlds have them, on outputs of other shapes.
struct Probe {
  int x, y;
  Rgba colour;
};
struct BackdropCase {
  const char* name;
  int width, height;
  std::vector<Probe> probes;
};
void PrintTo(const BackdropCase& c, std::ostream* os) { *os << c.name; }

class Backdrop : public ScreenShapeTest {
 protected:
  Backdrop() {
    // Red on the left, blue on the right, a green band along the top and a white stripe a
    // quarter of the way across: where they land shows how the picture was grown.
    art.write("sky",
              "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 160 90\">"
              "<rect width=\"80\" height=\"90\" fill=\"#ff0000\"/>"
              "<rect x=\"80\" width=\"80\" height=\"90\" fill=\"#0000ff\"/>"
              "<rect x=\"36\" width=\"8\" height=\"90\" fill=\"#ffffff\"/>"
              "<rect width=\"160\" height=\"9\" fill=\"#00ff00\"/></svg>");
    art.write("ground",
              "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 200 10\">"
              "<rect width=\"200\" height=\"10\" fill=\"#ffff00\"/></svg>");
    sky = &sprite("sky", {}, {10 * 16.0f / 9, 10});
    sky->getComponent<Sprite>()->extend = Sprite::Extend::everywhere;
    ground = &sprite("ground", {0, -4.6f, 0}, {10 * 16.0f / 9 * 1.05f, 1}, 1);
    ground->getComponent<Sprite>()->extend = Sprite::Extend::sideways;
  }
  Object* sky = nullptr;
  Object* ground = nullptr;
};

class BackdropTest : public Backdrop, public ::testing::WithParamInterface<BackdropCase> {};

constexpr Rgba kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255}, kYellow{255, 255, 0, 255};

TEST_P(BackdropTest, CoversTheWholeOutputGrownEvenlyWithoutCopiesOrSmears) {
  const BackdropCase& c = GetParam();
  const Image img = frameOn(c.width, c.height);
  for (int y = 0; y < c.height; ++y)
    for (int x = 0; x < c.width; ++x)
      ASSERT_NE(img.at(x, y), kBackground) << "uncovered at " << x << "," << y;
  for (const Probe& p : c.probes) EXPECT_EQ(img.at(p.x, p.y), p.colour) << p.x << "," << p.y;
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, BackdropTest,
    ::testing::Values(
        // The box's own shape: both cover it already and are drawn as they are.
        BackdropCase{"sixteen_by_nine",
                     320,
                     180,
                     {{5, 5, kGreen},
                      {40, 90, kRed},
                      {80, 90, kWhite},
                      {240, 90, kBlue},
                      {5, 175, kYellow},
                      {5, 160, kRed}}},
        // Taller: the sky grows about its bottom edge by 1.36, just past the top. The rows
        // above are the picture's own (red under the green band, not the band stretched), and
        // the stripe moved out with the even growth (a stretch up alone would leave it at 60).
        BackdropCase{"four_by_three",
                     240,
                     180,
                     {{5, 5, kGreen},
                      {235, 5, kGreen},
                      {5, 30, kRed},
                      {235, 30, kBlue},
                      {38, 100, kWhite},
                      {60, 100, kRed},
                      {180, 100, kBlue},
                      {2, 175, kYellow},
                      {237, 175, kYellow},
                      {2, 163, kRed}}},
        // Much taller: grown by 3.2, the stripe is off the left edge.
        BackdropCase{"portrait",
                     180,
                     320,
                     {{5, 5, kGreen},
                      {5, 60, kRed},
                      {175, 60, kBlue},
                      {45, 200, kRed},
                      {175, 200, kBlue},
                      {2, 316, kYellow}}},
        // Wider: the sky grows about its bottom middle by 1.56, the band off the top; no
        // mirrored copy at the sides (it would bring the band and the stripe back there). The
        // ground is stretched across only: the row above it is still sky.
        BackdropCase{"double_wide",
                     480,
                     180,
                     {{5, 5, kRed},
                      {475, 5, kBlue},
                      {60, 90, kRed},
                      {115, 90, kWhite},
                      {300, 90, kBlue},
                      {1, 175, kYellow},
                      {478, 175, kYellow},
                      {1, 160, kRed}}},
        BackdropCase{"triple_wide",
                     960,
                     180,
                     {{100, 90, kRed},
                      {230, 90, kWhite},
                      {470, 90, kRed},
                      {490, 90, kBlue},
                      {860, 90, kBlue},
                      {1, 175, kYellow},
                      {958, 175, kYellow}}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(Backdrop, OnlyAnUprightExtendedSpriteGrows) {
  sky->transform().setRotation(Quat::euler({0, 0, 10}));
  EXPECT_EQ(frameOn(480, 180).at(1, 90), kBackground) << "turned, it is a picture like any other";
  sky->transform().setRotation({});
  sky->getComponent<Sprite>()->extend = Sprite::Extend::none;
  EXPECT_EQ(frameOn(480, 180).at(1, 90), kBackground);
  EXPECT_EQ(frameOn(480, 180).at(100, 90), kRed) << "drawn where it is";
}

TEST_F(WorldRenderTest, BackgroundIsTheCameraColourAndOpaque) {
  camera->background = {0, 0.5f, 1, 0};  // a see-through background still fills the screen
  const Image img = frame();
  // Half of 255 is 127.5 and is expected as 128. Alpha must read 255 although the camera colour
  // has 0; two opposite corners are probed to show that the fill reaches the whole image.
  EXPECT_EQ(img.at(0, 0), (Rgba{0, 128, 255, 255}));
  EXPECT_EQ(img.at(319, 179), (Rgba{0, 128, 255, 255}));
}

TEST_F(WorldRenderTest, NoCameraDrawsBlackAndNoWorld) {
  sprite("red", {});
  // Without an active camera the clear colour is black, not the camera's background, and the red
  // sprite at the centre must be missing too.
  camera->object().setActive(false);
  const Image img = frame();
  EXPECT_EQ(img.at(160, 90), kBlack);
}

TEST_F(WorldRenderTest, SpriteSizeScaleAndRotationFollowTheTransform) {
  // Four units wide, one high, under a parent that doubles its height and turns it upright.
  Object& parent = engine.createObject("parent");
  parent.transform().setLocalScale({1, 2, 1});
  engine.finishCreation(parent);
  Object& s = sprite("red", {}, {4, 1});
  // The parent is attached after the sprite was made, and the height is expected to double: 1 unit
  // * 2 * 18 px = 36 px. So setParent must keep the local scale and let the parent's scale act on
  // it, not preserve the size the sprite had before.
  s.setParent(&parent);
  Image img = frame();
  // 72 x 36 px, flat.
  EXPECT_EQ(img.at(160 + 33, 90), kRed);
  EXPECT_EQ(img.at(160 + 39, 90), kBackground);
  EXPECT_EQ(img.at(160, 90 + 15), kRed);
  EXPECT_EQ(img.at(160, 90 + 21), kBackground);

  // The turn is the child's own, beneath the parent's scale. The long side now runs up, so 33 px
  // above the centre is covered, while 33 px to the right, red a moment ago, is clear.
  s.transform().setLocalRotation(Quat::euler({0, 0, 90}));
  img = frame();
  EXPECT_EQ(img.at(160, 90 - 33), kRed);
  EXPECT_EQ(img.at(160 + 33, 90), kBackground);
}

TEST_F(WorldRenderTest, TurnsCounterClockwiseAndMirrorsOnNegativeScale) {
  // Red on the left half, green on the right.
  art.write("halves", "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 20 10\">"
                      "<rect width=\"10\" height=\"10\" fill=\"#ff0000\"/>"
                      "<rect x=\"10\" width=\"10\" height=\"10\" fill=\"#00ff00\"/></svg>");
  // Two units wide, so each half is 18 px across and the probes 9 px from the centre hit the
  // middle of a half, away from the seam.
  Object& s = sprite("halves", {}, {2, 1});
  Image img = frame();
  EXPECT_EQ(img.at(160 - 9, 90), kRed);
  EXPECT_EQ(img.at(160 + 9, 90), kGreen);

  s.transform().setLocalRotation(Quat::euler({0, 0, 90}));  // its right side now points up
  img = frame();
  EXPECT_EQ(img.at(160, 90 - 9), kGreen);
  EXPECT_EQ(img.at(160, 90 + 9), kRed);

  // The turn is undone first, so that the colours swap through the negative x scale alone. The
  // mirrored quad must still be drawn, not dropped for facing the other way.
  s.transform().setLocalRotation({});
  s.transform().setLocalScale({-1, 1, 1});
  img = frame();
  EXPECT_EQ(img.at(160 - 9, 90), kGreen);
  EXPECT_EQ(img.at(160 + 9, 90), kRed);
}

TEST_F(WorldRenderTest, TintMultipliesThePicture) {
  Object& o = sprite("white", {});
  o.getComponent<Sprite>()->tint = {1, 0, 0, 0.5f};
  const Image img = frame();
  // Half-transparent red over the background.
  const Rgba c = img.at(160, 90);
  // The picture is white, so after the tint its colour is the tint itself. Blended half and half
  // with a background of (20, 20, 40), this gives about (137, 10, 20); the margin of 2 covers
  // rounding in the blend.
  EXPECT_NEAR(c.r, (255 + 20) / 2, 2);
  EXPECT_NEAR(c.g, 20 / 2, 2);
  EXPECT_NEAR(c.b, 40 / 2, 2);
}

TEST_F(WorldRenderTest, LowerOrderDrawsFirstThenCreationOrder) {
  // Green is made after red but has the lower order, so creation order alone would put it on top.
  // At 148 only red and green overlap, and red must win by its order. Blue covers x from 160 on,
  // so at 169 all three overlap and the later of the two with order 1 shows.
  sprite("red", {}, {2, 2}, /*order=*/1);
  sprite("green", {}, {2, 2}, /*order=*/0);
  sprite("blue", {1, 0, 0}, {2, 2}, /*order=*/1);  // same order as red, made later: over it
  const Image img = frame();
  EXPECT_EQ(img.at(160 - 12, 90), kRed);
  EXPECT_EQ(img.at(160 + 9, 90), (Rgba{0, 0, 255, 255}));
}

struct HiddenCase {
  const char* name;
  // A plain function pointer, so the lambdas in the list cannot capture anything; what they need
  // is passed in as the engine, the sprite and its parent.
  void (*hide)(Engine&, Object& sprite, Object& parent);
};

class HiddenSpriteTest : public RenderFixture, public ::testing::WithParamInterface<HiddenCase> {};

TEST_P(HiddenSpriteTest, IsNotDrawn) {
  Object& parent = engine.createObject("parent");
  engine.finishCreation(parent);
  Object& s = sprite("red", {});
  s.setParent(&parent);
  // Hiding comes after the sprite is fully built and attached but before the only frame, so
  // nothing can be left over from an earlier drawing.
  GetParam().hide(engine, s, parent);
  EXPECT_EQ(frame().at(160, 90), kBackground);
}

// The scale cases zero a single axis, once on the sprite and once on its parent, since one zero is
// enough to leave no area. In the destroyed case the object is marked before the frame runs and
// must not appear even in that frame.
INSTANTIATE_TEST_SUITE_P(
    Cases, HiddenSpriteTest,
    ::testing::Values(
        HiddenCase{"inactive", [](Engine&, Object& s, Object&) { s.setActive(false); }},
        HiddenCase{"parent_inactive", [](Engine&, Object&, Object& p) { p.setActive(false); }},
        HiddenCase{"zero_scale", [](Engine&, Object& s, Object&) { s.transform().setLocalScale({0, 1, 1}); }},
        HiddenCase{"parent_zero_scale", [](Engine&, Object&, Object& p) { p.transform().setLocalScale({1, 0, 1}); }},
        HiddenCase{"destroyed_this_frame", [](Engine& e, Object& s, Object&) { e.destroy(s); }},
        HiddenCase{"no_picture", [](Engine&, Object& s, Object&) { s.getComponent<Sprite>()->art = ""; }}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(WorldRenderTest, MissingPictureIsLoggedOnceAndTheRestStillDraws) {
  sprite("no_such_picture", {});
  sprite("red", {3, 0, 0});
  frame();
  const Image img = frame();
  EXPECT_EQ(img.at(160 + 54, 90), kRed);
  const auto& lines = drawing.diagnostics().lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("no_such_picture.svg"), std::string::npos);
  EXPECT_TRUE(engine.log().lines().empty()) << "the game's log is the game's output";
}

TEST_F(WorldRenderTest, GradientThatWouldComeOutFlatIsReportedOnce) {
  // Writes a 10 x 10 picture whose red to blue gradient differs only in how its start and end are
  // given. All three variants ask for the same left-to-right run, so a difference on screen comes
  // from the notation.
  const auto picture = [&](const std::string& name, const std::string& gradientAttributes) {
    art.write(name, "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\"><linearGradient id=\"g\" " +
                        gradientAttributes + "><stop offset=\"0\" stop-color=\"#f00\"/><stop offset=\"1\" "
                        "stop-color=\"#00f\"/></linearGradient><rect width=\"10\" height=\"10\" fill=\"url(#g)\"/></svg>");
  };
  picture("numbers", "x1=\"0\" y1=\"0\" x2=\"1\" y2=\"0\"");
  picture("percent", "x1=\"0%\" x2=\"100%\"");
  picture("user", "gradientUnits=\"userSpaceOnUse\" x1=\"0\" x2=\"10\"");
  sprite("numbers", {-6, 0, 0}, {2, 2});
  // The same picture again at another size. With two sprites and two frames there are four chances
  // to report it, yet a single line is expected, so reports are counted per picture and not per
  // sprite, size or frame.
  sprite("numbers", {-6, 3, 0});
  sprite("percent", {0, 0, 0}, {2, 2});
  sprite("user", {6, 0, 0}, {2, 2});
  frame();
  const Image img = frame();
  const auto& lines = renderer.diagnostics().lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("'numbers'"), std::string::npos);
  // What the warning is about: flat on the left, red to blue for the other two.
  for (const float x : {-6.0f, 0.0f, 6.0f}) {
    const auto [px, py] = pixelOf(x, 0);
    const bool flat = x < 0;
    // One check serves both outcomes: equal colours 10 px either side of the centre mean flat,
    // which is expected only for the sprite at x -6. The sprites reach 18 px from their centre, so
    // both probes are inside.
    EXPECT_EQ(img.at(px - 10, py) == img.at(px + 10, py), flat) << x;
  }
  const auto [ux, uy] = pixelOf(6, 0);
  EXPECT_GT(img.at(ux - 15, uy).r, 200);
  EXPECT_GT(img.at(ux + 15, uy).b, 200);
}

// --- animator ---------------------------------------------------------------------------------

TEST_F(WorldRenderTest, AnimatorStateChoosesThePicture) {
  Object& o = sprite("red", {});
  auto& anim = o.addComponent<Animator>();
  // The keys are the integer's value written as text. A value with no entry, such as the starting
  // 0 or 7 further down, falls back to the sprite's own art, so a state changes what is drawn
  // without replacing that art.
  anim.states = {{"1", "green"}, {"2", "blue"}};
  EXPECT_EQ(frame().at(160, 90), kRed) << "no state for 0: the sprite's own picture";
  anim.setInteger("Run", 1);
  EXPECT_EQ(frame().at(160, 90), kGreen);
  anim.setInteger("Run", 2);
  EXPECT_EQ(frame().at(160, 90), (Rgba{0, 0, 255, 255}));
  anim.setInteger("Run", 7);
  EXPECT_EQ(frame().at(160, 90), kRed);
  // Selects which integer is looked up. Run still holds 7, which has no state, so green can only
  // come from Other.
  anim.parameter = "Other";
  anim.setInteger("Other", 1);
  EXPECT_EQ(frame().at(160, 90), kGreen);
}

// --- lines and labels -------------------------------------------------------------------------

TEST_F(WorldRenderTest, LineIsAThickQuadWithAColourGradient) {
  Object& o = engine.createObject("line");
  auto& line = o.addComponent<LineRenderer>();
  line.points = {Vec3{-4, 0, 0}, Vec3{4, 0, 0}};
  line.width = 1;
  line.color = {1, 0, 0, 1};
  line.endColor = {0, 0, 1, 1};
  engine.finishCreation(o);
  Image img = frame();
  // The line runs from pixel 88 to 232. A probe 60 px left of the centre is 12 px into those 144,
  // a twelfth of the way, so red is near 234 and blue near 21. The middle probe is 6 px below the
  // axis, inside the 9 px half width, and expects an even mix.
  const Rgba left = img.at(160 - 60, 90), right = img.at(160 + 60, 90), mid = img.at(160, 90 + 6);
  EXPECT_GT(left.r, 200);
  EXPECT_LT(left.b, 55);
  EXPECT_GT(right.b, 200);
  EXPECT_LT(right.r, 55);
  EXPECT_NEAR(mid.r, 128, 12);
  EXPECT_NEAR(mid.b, 128, 12);
  // Half a unit either side of the line (9 px), then nothing; nothing past its ends either.
  EXPECT_EQ(img.at(160, 90 + 12), kBackground);
  EXPECT_EQ(img.at(160, 90 - 12), kBackground);
  EXPECT_EQ(img.at(160 + 4 * 18 + 4, 90), kBackground);

  // Drawn over a sprite of the same order whatever the creation order.
  sprite("green", {}, {2, 2});
  img = frame();
  EXPECT_NE(img.at(160, 90), kGreen);
  // The sprite reaches 18 px from the centre and the line only 9, so 14 px down shows the sprite
  // alone. This proves it was drawn, and that the check above fails to find green because the line
  // covers it.
  EXPECT_EQ(img.at(160, 90 + 14), kGreen);
}

TEST_F(WorldRenderTest, TextLabelIsCentredAtItsObjectAtItsLetterHeight) {
  Object& o = engine.createObject("label");
  o.transform().setPosition({2, -1, 0});
  auto& label = o.addComponent<TextLabel>();
  label.text = "HHH";
  label.size = 2;  // 36 px letters
  label.color = {1, 1, 0, 1};
  engine.finishCreation(o);
  const Image img = frame();
  const Box b = changedPixels(img, kBackground);
  ASSERT_FALSE(b.empty());
  const auto [cx, cy] = pixelOf(2, -1);
  EXPECT_NEAR(b.centreX(), cx, 3);
  EXPECT_NEAR(b.centreY(), cy, 5);
  // Capital H stands about 0.73 em tall in DejaVu Sans.
  EXPECT_NEAR(b.bottom - b.top + 1, 0.73 * 36, 3);
  // Two pixels in from the left edge and at mid height falls within the first H's left stem, clear
  // of its smoothed edge, so the label's colour must arrive unmixed.
  const Rgba inside = img.at(b.left + 2, static_cast<int>(b.centreY()));
  EXPECT_EQ(inside, (Rgba{255, 255, 0, 255}));
}

// --- fade and debug view ----------------------------------------------------------------------

TEST_F(WorldRenderTest, CameraFadeDarkensTheWholeWorld) {
  auto& tweens = engine.addModule(std::make_unique<Tweens>(engine));
  // Thirty units are 540 px, more than the screen in both directions, so the whole image is world
  // and a gap in the fade would show as red.
  sprite("red", {}, {30, 30});
  tweens.cameraFade().setAlpha(1);
  Image img = frame();
  EXPECT_TRUE(changedPixels(img, kBlack).empty()) << "a fade of 1 is black all over";
  tweens.cameraFade().setAlpha(0.5f);
  img = frame();
  // Black at one half over pure red leaves 127.5, hence 128 with a margin of 1.
  EXPECT_NEAR(img.at(160, 90).r, 128, 1);
  EXPECT_EQ(img.at(160, 90).g, 0);
}

/// Draws one marker the way editor markers do: from its debug-draw hook.
class Marker final : public Behaviour {
 public:
  void debugDraw() override {
    // The module is used without a null check, so a scene with a Marker needs DebugDraw added
    // before the debug view is turned on.
    engine().module<DebugDraw>()->wireSphere(object().transform().position(), 2, {0, 0, 1, 1});
  }
};

TEST_F(WorldRenderTest, DebugSpheresShowOnlyInTheDebugViewAndOnlyForTheFrame) {
  engine.addModule(std::make_unique<DebugDraw>(engine));
  Object& marker = engine.createObject("marker");
  marker.addComponent<Marker>();
  engine.finishCreation(marker);
  const auto [rx, ry] = pixelOf(2, 0);  // on the circle of radius 2
  EXPECT_EQ(frame().at(rx, ry), kBackground) << "debug view off";

  engine.setDebugView(true);
  Image img = frame();
  int blue = 0;
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) blue = std::max(blue, int(img.at(rx + dx, ry + dy).b));
  EXPECT_GT(blue, 200);
  EXPECT_EQ(img.at(160, 90), kBackground) << "a wire circle, not a disc";
  marker.setActive(false);
  img = frame();
  EXPECT_TRUE(changedPixels(img, kBackground).empty()) << "markers are per frame";
}

// --- frames as files and bytes ----------------------------------------------------------------

void buildScene(Engine& engine) {
  // Depends on nothing but the loop index, so it gives the same scene in any engine. The turns of
  // 17 degrees per block make slanted edges, where small differences in drawing would be most
  // likely to show. The engine's asset library must be able to load the pictures named red and
  // green.
  for (int i = 0; i < 12; ++i) {
    Object& o = engine.createObject("block");
    o.transform().setPosition({static_cast<float>(i) - 6, static_cast<float>(i % 3) - 1, 0});
    o.transform().setLocalRotation(Quat::euler({0, 0, 17.0f * static_cast<float>(i)}));
    auto& s = o.addComponent<Sprite>();
    s.art = i % 2 ? "red" : "green";
    s.size = {0.9f, 0.6f};
    engine.finishCreation(o);
  }
  Object& l = engine.createObject("label");
  l.addComponent<TextLabel>().text = "Candy 123";
  auto& line = l.addComponent<LineRenderer>();
  line.points = {Vec3{-7, -4, 0}, Vec3{6, 3, 0}};
  line.width = 0.3f;
  engine.finishCreation(l);
}

TEST_F(WorldRenderTest, TwoRendersOfTheSameSceneAreByteIdentical) {
  buildScene(engine);
  const Image first = frame();

  Engine other;
  other.platform() = engine.platform();
  AssetLibrary otherAssets;
  addTextureLoader(otherAssets, art.dir());
  Object& cam = other.createObject("Camera");
  cam.setTag("MainCamera");
  cam.addComponent<Camera>().background = camera->background;
  other.finishCreation(cam);
  buildScene(other);
  addWorldDrawing(other, otherAssets);
  auto& second = other.addModule(Renderer::offscreen(other, otherAssets, kW, kH));
  other.frame(1 / 60.0f);
  EXPECT_TRUE(first == second.readPixels());
  EXPECT_FALSE(changedPixels(first, kBackground).empty());
}

TEST_F(WorldRenderTest, ScreenshotIsAPngOfTheFrame) {
  buildScene(engine);
  const Image img = frame();
  const auto file = art.dir() / "shot.png";
  renderer.saveScreenshot(file);
  SdlSurfacePtr back(IMG_Load(file.string().c_str()));
  ASSERT_TRUE(back) << IMG_GetError();
  EXPECT_EQ(back->w, kW);
  EXPECT_EQ(back->h, kH);
  // A loaded PNG may arrive in another pixel layout. SDL_PIXELFORMAT_RGBA32 puts the bytes in the
  // order R, G, B, A on any byte order, which is what the indexing below relies on.
  SdlSurfacePtr rgba(SDL_ConvertSurfaceFormat(back.get(), SDL_PIXELFORMAT_RGBA32, 0));
  ASSERT_TRUE(rgba);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      // Rows are stepped by pitch, in bytes, because a surface may pad its rows beyond width * 4.
      // The fatal assertion below ends the test at the first wrong pixel instead of reporting up
      // to 57,600 of them.
      const auto* p = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4;
      ASSERT_EQ((Rgba{p[0], p[1], p[2], p[3]}), img.at(x, y)) << x << "," << y;
    }
}

TEST_F(WorldRenderTest, ScreenshotThatCannotBeWrittenNamesThePath) {
  frame();
  const auto file = art.dir() / "no_such_folder" / "shot.png";
  try {
    renderer.saveScreenshot(file);
    // Reached only when saving did not throw. FAIL records the failure and returns from the test,
    // so it does not pass through the handler below; an exception of another type would escape
    // that handler and fail the test too.
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace engine::test
