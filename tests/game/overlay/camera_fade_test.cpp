/*
 * Tests the loading screen of CameraFade by stepping a small JSON scene through simulated frames
 * and reading back the counter, the OnGo calls, the fade layer's alpha and the recorded draw
 * commands. The base fixture subscribes a call counter to OnGo before a test loads its scene, so
 * even a call raised during loading would be counted. Timing tests then advance frames until that
 * counter moves, while drawing tests set the viewport, load, assign the textures and inspect the
 * next draw list. Two derived fixtures repeat a test over time scales and over screen shapes.
 */
#include "game/overlay/camera_fade.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/texture.h"
#include "game/overlay/loading_words.h"
#include "tests/game/overlay/overlay_fixture.h"

namespace {

using game::CameraFade;
using testing_support::Counter;

constexpr const char* kScene =
    R"({"objects": [{"name": "Fade", "components": [{"type": "CameraFade"}]}]})";

class CameraFadeTest : public testing_support::OverlayFixture {
 protected:
  CameraFadeTest() { goConnection = CameraFade::OnGo.subscribe(handler()); }

  // Dereferences the lookup unchecked, so a scene holding an object named "Fade" with this
  // component must be loaded first.
  CameraFade& fade() { return *object("Fade").getComponent<CameraFade>(); }
  CameraFade::FadeAction handler() { return CameraFade::FadeAction::bind<&Counter::hit>(&go); }
  /// Frames of 1/60 s until OnGo, counting the loading frame; -1 if it never comes.
  int framesUntilGo(int limit) {
    // The check comes before the step, so a call during loading gives 1 and a call on the k-th
    // frame stepped here gives k + 1. A call raised by the very last step is not seen and yields
    // -1, so the limit needs some slack.
    for (int n = 1; n <= limit; ++n) {
      if (go.calls > 0) return n;
      frames(1);
    }
    return -1;
  }

  // The handler keeps the address of this counter. Members are destroyed in reverse order, so
  // goConnection, declared below it, goes first.
  Counter go;
  engine::Connection goConnection;
};

// OverlayFixture already brings in testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class CameraFadeTimeScaleTest : public CameraFadeTest, public testing::WithParamInterface<float> {};

TEST_P(CameraFadeTimeScaleTest, LoadingEndsAfterThreeSecondsOfRealTimeAndRaisesOnGoOnce) {
  engine().time().timeScale = GetParam();
  load(kScene);
  EXPECT_TRUE(fade().loading());
  const int n = framesUntilGo(400);
  ASSERT_GT(n, 0);
  // Three seconds are 180 frames of 1/60 s, so 179 to 181 pass; the extra 0.01 absorbs float
  // rounding at the edges.
  EXPECT_NEAR(static_cast<float>(n) * kFrame, 3.0f, 1.01f * kFrame);
  EXPECT_FALSE(fade().loading());

  runFor(5);
  EXPECT_EQ(go.calls, 1);
  EXPECT_EQ(fade().timeCounter(), 0.0f) << "later frames leave the counter at 0";
}

// At 0.001 a countdown on scaled time would need 3000 real seconds, far beyond the 400 frames
// allowed, so this case separates real time from scaled time.
INSTANTIATE_TEST_SUITE_P(Scales, CameraFadeTimeScaleTest, testing::Values(1.0f, 0.001f));

TEST_F(CameraFadeTest, ACounterAtExactlyZeroKeepsTheLoadingScreenOneMoreFrame) {
  // Half-second steps are exact in binary: the loading frame and five more take off 6 x 0.5 = 3.0,
  // landing on 0 with no rounding. Steps of 1/60 s could not be relied on for that.
  loadWith(kScene, 0.5f);
  frames(5, 0.5f);
  ASSERT_EQ(fade().timeCounter(), 0.0f);
  EXPECT_EQ(go.calls, 0);
  EXPECT_TRUE(fade().loading());
  frames(1, 0.5f);
  EXPECT_EQ(go.calls, 1);
  EXPECT_FALSE(fade().loading());
}

TEST_F(CameraFadeTest, FadesInFromBlackOverOneSecondEvenWhenTheLayerWasLeftBlack) {
  tweens().cameraFade().setAlpha(1);  // the menu's fade into the level ends opaque
  load(kScene);
  ASSERT_GT(framesUntilGo(400), 0);
  EXPECT_GT(tweens().cameraFade().alpha(), 0.95f);
  runFor(0.5f);
  // The tolerance of 0.05 equals three frames of a one-second linear fade.
  EXPECT_NEAR(tweens().cameraFade().alpha(), 0.5f, 0.05f);
  runFor(0.55f);
  EXPECT_EQ(tweens().cameraFade().alpha(), 0.0f);
  EXPECT_FALSE(tweens().cameraFade().fading());
}

TEST_F(CameraFadeTest, WithoutSubscribersTheLoadingScreenStillEnds) {
  goConnection.disconnect();
  load(kScene);
  // Stops about 0.1 s after loading ends, well inside the one-second fade, so fading() must still
  // be true.
  runFor(3.1f);
  EXPECT_FALSE(fade().loading());
  EXPECT_TRUE(tweens().cameraFade().fading());
}

TEST_F(CameraFadeTest, DrawsTheLoadingPictureScaledWithItsWordInFrontOfTheOtherOverlays) {
  SKIP_WITHOUT_GUI();
  engine().platform().viewport = engine::Viewport::fit(960, 540);
  load(R"({"objects": [
    {"name": "Counter", "components": [{"type": "AudioSource"},
      {"type": "GuiStartCounter", "Zvuky": ["countdown_go", "countdown_beep"]}]},
    {"name": "Fade", "components": [{"type": "CameraFade",
      "LoadingStyleZ1": "level/LoadingZ1", "LoadingStyleZ0": "level/LoadingZ0"}]}]})");
  const auto bg = std::make_shared<const engine::Texture>("bg", "<svg/>", 1920, 1080);
  const auto band = std::make_shared<const engine::Texture>("band", "<svg/>", 1920, 200);
  fade().BackBroundTexture = bg;
  fade().LoadingTexture = band;
  game::GuiStartCounter::StartCounter(3);
  frames(3);

  // Last of all, back to front: the backdrop, the band, then the band's word: eight copies in
  // the dark of its rim around the letters themselves.
  constexpr std::size_t kWord = 9;
  const auto& cmds = gui().drawList().commands;
  // Guards the unsigned subtractions below, which would wrap round on a shorter list.
  ASSERT_GE(cmds.size(), 2 + kWord);
  const auto& back = cmds[cmds.size() - 2 - kWord];
  const auto& front = cmds[cmds.size() - 1 - kWord];
  EXPECT_EQ(back.texture, bg) << "the loading screen is drawn last, over the countdown";
  EXPECT_EQ(back.rect, (engine::Rect{0, 0, 960, 540}));
  EXPECT_EQ(front.texture, band);
  // 960 x 540 is half of 1920 x 1080, so the band's top at 450 becomes 225 and its height of 200
  // becomes 100. Its centre is then 225 + 50 = 275, the y expected for the word.
  EXPECT_EQ(front.rect, (engine::Rect{0, 225, 960, 100}));
  const auto& face = cmds.back();
  const auto centre = [](const engine::Rect& r) {
    return engine::Vec2{r.x + r.width / 2, r.y + r.height / 2};
  };
  EXPECT_EQ(centre(face.rect), (engine::Vec2{480, 275})) << "in the middle of the band";
  EXPECT_EQ(face.color, fade().LoadingStyleZ1.normal.textColor);
  EXPECT_TRUE(face.shrinkToFit);
  for (std::size_t i = cmds.size() - kWord; i < cmds.size(); ++i) {
    EXPECT_EQ(cmds[i].kind, engine::DrawCommand::Kind::Text);
    EXPECT_EQ(cmds[i].text, "LOADING\xE2\x80\xA6");
    // The last command is the face, whose colour and centre were checked above; only the eight rim
    // copies go on to the offset test.
    if (i + 1 == cmds.size()) break;
    EXPECT_EQ(cmds[i].color, fade().LoadingStyleZ0.normal.textColor) << i;
    const engine::Vec2 off{centre(cmds[i].rect).x - 480, centre(cmds[i].rect).y - 275};
    const float d = std::hypot(off.x, off.y);
    EXPECT_NEAR(d, game::LoadingWords::kRimUnits / 2, 0.01f) << "half size on a 960 x 540 screen";
  }
  // Proves the countdown was drawn in this frame too, so the order check above had something to be
  // in front of.
  EXPECT_GT(drawnCount("3"), 0);

  runFor(3);
  for (const auto& c : gui().drawList().commands) {
    EXPECT_NE(c.kind, engine::DrawCommand::Kind::Texture);
    EXPECT_NE(c.text, "LOADING\xE2\x80\xA6");
  }
}

struct Shape {
  int width, height;
};

class CameraFadeShapeTest : public CameraFadeTest, public testing::WithParamInterface<Shape> {};

// The overlay is stretched to the screen, so the loading picture fills it edge to edge on any
// shape, with nothing drawn past it.
TEST_P(CameraFadeShapeTest, TheLoadingPictureFillsTheWholeScreen) {
  SKIP_WITHOUT_GUI();
  const auto w = static_cast<float>(GetParam().width), h = static_cast<float>(GetParam().height);
  engine().platform().viewport = engine::Viewport::fit(GetParam().width, GetParam().height);
  load(kScene);
  const auto bg = std::make_shared<const engine::Texture>("bg", "<svg/>", 1920, 1080);
  const auto band = std::make_shared<const engine::Texture>("band", "<svg/>", 1920, 200);
  fade().BackBroundTexture = bg;
  fade().LoadingTexture = band;
  frames(1);

  std::vector<engine::Rect> pictures;
  for (const auto& c : gui().drawList().commands)
    if (c.kind == engine::DrawCommand::Kind::Texture) pictures.push_back(c.rect);
  // The word is made of Text commands and is filtered out, leaving backdrop then band; the
  // assertion also protects the two indexed reads below.
  ASSERT_EQ(pictures.size(), 2u);
  const auto expectNear = [](const engine::Rect& r, const engine::Rect& want) {
    EXPECT_NEAR(r.x, want.x, 0.01f);
    EXPECT_NEAR(r.y, want.y, 0.01f);
    EXPECT_NEAR(r.width, want.width, 0.01f);
    EXPECT_NEAR(r.height, want.height, 0.01f);
  };
  expectNear(pictures[0], {0, 0, w, h});
  // Height alone scales the band vertically: at 800 x 600 its top is 450 * 600 / 1080 = 250 and
  // its height about 111.1, while its width stays the full 800.
  expectNear(pictures[1], {0, 450 * h / 1080, w, 200 * h / 1080});
}

INSTANTIATE_TEST_SUITE_P(Screens, CameraFadeShapeTest,
                         testing::Values(Shape{800, 600}, Shape{640, 900}, Shape{3840, 1080}),
                         [](const auto& p) {
                           // Names each case after its size, such as 800x600; GoogleTest requires
                           // these suffixes to be unique and free of punctuation.
                           return std::to_string(p.param.width) + "x" +
                                  std::to_string(p.param.height);
                         });

}  // namespace
