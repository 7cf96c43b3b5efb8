// The window's renderer leaves out a frame whose picture would be the one on show.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/gui/screen_notice.h"
#include "tests/engine/render/render_fixture.h"

namespace engine::test {
namespace {

// A scene that stays still unless a test changes it: one red sprite, a notice module with nothing
// shown and a module with a list of its own. The members are public because the lambdas in the
// list of changes reach them from outside the class.
class UnchangedFrameTest : public RenderFixture {
 public:
  UnchangedFrameTest() { renderer.setSkipUnchangedFrames(true); }

  /// One frame as the window loop runs it; whether it was drawn and shown.
  void spawnBlue() { sprite("blue", {-2, 0}); }

  // Steps the engine first and presents after, so a change made before the call belongs to the
  // frame being judged. False means the frame was left out.
  bool windowFrame() {
    engine.frame(1 / 60.0f);
    return renderer.present();
  }

  // The engine owns the modules; the fixture keeps references to them.
  ScreenNotice& notice = engine.addModule(std::make_unique<ScreenNotice>(engine));
  Object& red = sprite("red", {0, 0});
  // A drawing module the renderer knows nothing of, with a list of its own.
  DrawList ownList;
  // The fixture does not attach ownList here; only the AModuleOfItsOwn change does.
  ListOnScreen& own = engine.addModule(std::make_unique<ListOnScreen>());
};

TEST_F(UnchangedFrameTest, AStillSceneIsDrawnOnceThenLeftAlone) {
  EXPECT_TRUE(windowFrame());
  EXPECT_FALSE(windowFrame());
  EXPECT_FALSE(windowFrame());
}

// Nothing in the scene changes, so it is invalidate() alone that forces the second draw, and it
// does so for one frame only.
TEST_F(UnchangedFrameTest, ALostPictureIsDrawnAgain) {
  ASSERT_TRUE(windowFrame());
  renderer.invalidate();
  EXPECT_TRUE(windowFrame());
  EXPECT_FALSE(windowFrame());
}

// The left-out frame in between matters: the next one drawn must still clear the old picture. The
// sprite moves 3 units, 54 px, so its old and new places do not overlap and red at the centre
// would be a leftover.
TEST_F(UnchangedFrameTest, TheFrameDrawnAfterAStillSpellShowsTheChange) {
  ASSERT_TRUE(windowFrame());
  ASSERT_FALSE(windowFrame());
  red.transform().setPosition({3, 0});
  ASSERT_TRUE(windowFrame());
  const Image img = renderer.readPixels();
  const auto [x, y] = pixelOf(3, 0);
  EXPECT_EQ(img.at(x, y), kRed);
  const auto [ox, oy] = pixelOf(0, 0);
  EXPECT_EQ(img.at(ox, oy), kBackground);
}

// One way to alter the scene, with the name its test gets. The fixture is passed as well, for
// changes that need more than the sprite, camera or notice.
struct Change {
  const char* name;
  std::function<void(UnchangedFrameTest&, Object& red, Camera& camera, ScreenNotice& notice)> apply;
};

class AChangeIsDrawn : public UnchangedFrameTest, public ::testing::WithParamInterface<Change> {};

// What the window shows after the change is what a renderer drawing every frame draws.
TEST_P(AChangeIsDrawn, OnTheNextFrame) {
  // Not added as a module, so it draws only when render() is called, and it is never told to skip
  // frames.
  auto everyFrame = Renderer::offscreen(engine, assets, kW, kH);
  ASSERT_TRUE(windowFrame());
  ASSERT_FALSE(windowFrame());
  GetParam().apply(*this, red, *camera, notice);
  // Has to come after the change and before windowFrame(), which moves the engine on by another
  // 1/60 s.
  everyFrame->render();  // this frame's world, as the window's renderer saw it
  EXPECT_TRUE(windowFrame());
  EXPECT_TRUE(renderer.readPixels() == everyFrame->readPixels());
  // The change costs one drawn frame; after it the scene counts as still again.
  EXPECT_FALSE(windowFrame());
}

// Each entry alters one thing a frame's picture depends on, starting from a fresh fixture.
// Something new that can alter the picture belongs here too.
INSTANTIATE_TEST_SUITE_P(
    Changes, AChangeIsDrawn,
    ::testing::Values(
        Change{"Moved",
               [](auto&, Object& o, Camera&, ScreenNotice&) {
                 o.transform().setPosition({0.5f, 0, 0});
               }},
        Change{"Turned",
               [](auto&, Object& o, Camera&, ScreenNotice&) {
                 o.transform().setRotation(Quat::euler({0, 0, 30}));
               }},
        Change{"Tinted", [](auto&, Object& o, Camera&,
                            ScreenNotice&) { o.getComponent<Sprite>()->tint.a = 0.5f; }},
        Change{"OtherArt", [](auto&, Object& o, Camera&,
                              ScreenNotice&) { o.getComponent<Sprite>()->art = "green"; }},
        Change{"Hidden", [](auto&, Object& o, Camera&, ScreenNotice&) { o.setActive(false); }},
        Change{"Appeared",
               [](UnchangedFrameTest& test, Object&, Camera&, ScreenNotice&) { test.spawnBlue(); }},
        Change{"CameraMoved",
               [](auto&, Object&, Camera& c, ScreenNotice&) {
                 // Moving the camera right by 1 shifts the world 18 px to the left, though no
                 // sprite has changed.
                 c.object().transform().setPosition({1, 0, 0});
               }},
        Change{"Background",
               [](auto&, Object&, Camera& c, ScreenNotice&) {
                 c.background = {0, 0, 0, 1};
               }},
        Change{"GuiNotice", [](auto&, Object&, Camera&, ScreenNotice& n) { n.show("Saved"); }},
        Change{"AModuleOfItsOwn",
               [](UnchangedFrameTest& test, Object&, Camera&, ScreenNotice&) {
                 DrawCommand& fill = test.ownList.commands.emplace_back();
                 fill.kind = DrawCommand::Kind::FillRect;
                 // In pixels: x from 10 to 39 and y from 10 to 29, well clear of the red sprite in
                 // the middle.
                 fill.rect = {10, 10, 30, 20};
                 fill.color = {0, 1, 0, 1};
                 test.own.list = &test.ownList;
               }}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace engine::test
