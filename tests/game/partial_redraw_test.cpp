// The window draws only the rectangles that changed; the picture must be the whole redraw's.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/render/image.h"
#include "engine/render/renderer.h"
#include "game/autoplay/auto_player.h"
#include "tests/support/game_fixture.h"

namespace {

using engine::Key;

struct Played {
  const char* name;
  const char* scene;
  const char* menu;  // the menu variant, for the menu scene
  bool autoplay;
  int firstDrawn, lastDrawn;  // frames drawn by both renderers and compared
  /// Keys pressed on the way, by frame.
  std::function<void(engine::Input&, int frame)> keys;
  bool aimLine = false;  ///< played with the aim line on
};

/// Where two pictures of one size differ: how many pixels, and the box around them.
std::string difference(const engine::Image& a, const engine::Image& b) {
  long n = 0;
  int x0 = a.width, y0 = a.height, x1 = -1, y1 = -1;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x)
      if (!(a.at(x, y) == b.at(x, y))) {
        ++n;
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
      }
  return std::to_string(n) + " pixels in " + std::to_string(x0) + "," + std::to_string(y0) +
         " .. " + std::to_string(x1) + "," + std::to_string(y1);
}

class PartialRedraw : public testing_support::GameFixture,
                      public ::testing::WithParamInterface<Played> {};

TEST_P(PartialRedraw, DrawsWhatAWholeRedrawDraws) {
  constexpr int kW = 640, kH = 360;
  const Played& p = GetParam();
  if (p.menu) engine().platform().menuVariant = p.menu;
  engine().platform().viewport = engine::Viewport::fit(kW, kH);
  if (p.autoplay) engine().addModule(std::make_unique<game::AutoPlayer>(engine()));
  if (p.aimLine) {
    game::SettingValues v = settings().Values();
    v.play.aimLine = true;
    settings().Change(v);
  }
  auto whole = engine::Renderer::offscreen(engine(), runtime().assets(), kW, kH);
  auto mended = engine::Renderer::offscreen(engine(), runtime().assets(), kW, kH);
  mended->setPartialRedraw(true);
  engine().loadScene(p.scene, runtime().loader().read(p.scene));

  int framesInPlaces = 0;  // frames that drew less than all of the output
  for (int frame = 0; frame <= p.lastDrawn; ++frame) {
    engine().input().beginFrame();
    if (p.keys) p.keys(engine().input(), frame);
    engine().frame(kFrame);
    if (frame < p.firstDrawn) continue;
    whole->render();
    mended->render();
    const engine::Image expected = whole->readPixels();
    const engine::Image got = mended->readPixels();
    ASSERT_TRUE(got == expected) << p.name << ": frame " << frame << " differs, "
                                 << difference(got, expected);
    long area = 0;
    for (const engine::PixelRect& r : mended->drawnRects()) area += long{r.w} * r.h;
    if (area < long{kW} * kH) ++framesInPlaces;
  }
  EXPECT_GT(framesInPlaces, (p.lastDrawn - p.firstDrawn) / 4)
      << "most frames should mend only part of the picture";
}

void press(engine::Input& in, int frame, int at, Key key) {
  if (frame == at) in.keyDown(key);
  if (frame == at + 1) in.keyUp(key);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, PartialRedraw,
    ::testing::Values(
        // The bot fires: the beam out, a block pulled in, the points popping up.
        Played{"beam_and_popups", "Level1", nullptr, true, 540, 760, nullptr},
        // A timer bomb bursts and knocks out its neighbours.
        Played{"burst", "Level9", nullptr, false, 2470, 2600, nullptr},
        // Paused in play, then the pause screen's settings.
        Played{"pause", "Level1", nullptr, false, 540, 640,
               [](engine::Input& in, int f) {
                 press(in, f, 560, Key::P);
                 press(in, f, 590, Key::RightArrow);
               }},
        // The panel menu sliding in, a highlight stepping down and a panel opening.
        Played{"panel", "Menu", "panel", false, 0, 220,
               [](engine::Input& in, int f) {
                 press(in, f, 120, Key::DownArrow);
                 press(in, f, 150, Key::Return);
               }},
        // The touch menu's slide-ins.
        Played{"touch_menu", "Menu", "touch", false, 0, 160, nullptr},
        // The aim line sweeping with the cannon, its mark on the blocks it meets.
        Played{"aim_line", "Level1", nullptr, false, 540, 700, nullptr, true}),
    [](const auto& played) { return std::string(played.param.name); });

}  // namespace
