// A mouse click on the window lands on the overlay button drawn under it, whatever the window's
// shape and its pixel density: the window's coordinates become output pixels once, in the event
// translator, and the overlay is a pure scale of its reference space onto those pixels.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/input_feed.h"
#include "engine/platform/sdl_event_translator.h"
#include "engine/assets/texture.h"
#include "game/overlay/gui_pause_button.h"
#include "tests/game/overlay/overlay_fixture.h"

namespace {

using game::GuiPauseButton;
using testing_support::Counter;

struct WindowCase {
  const char* name;
  int width, height;  ///< the window, in its own coordinates
  int density;        ///< output pixels per window coordinate
};

class ViewportPointerTest : public testing_support::OverlayFixture,
                            public testing::WithParamInterface<WindowCase> {
 protected:
  using Click = GuiPauseButton::ClickAction;
  ViewportPointerTest() {
    pauseConnection = GuiPauseButton::OnClickedPause.subscribe(Click::bind<&Counter::hit>(&pause));
  }

  /// A press and a release of the left button at a window point, in two frames, through SDL's
  /// events as the window loop gets them.
  void clickWindow(int x, int y) {
    for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      SDL_Event e{};
      e.type = type;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
      std::vector<engine::InputEvent> events;
      translator.translate(e, events);
      engine().input().beginFrame();
      for (const auto& ev : events) feed.feed(ev);
      engine().frame(kFrame);
    }
  }

  engine::SdlEventTranslator translator;
  engine::InputFeed feed{engine()};
  Counter pause;
  engine::Connection pauseConnection;
};

TEST_P(ViewportPointerTest, AWindowClickPressesTheButtonDrawnThere) {
  SKIP_WITHOUT_GUI();
  const WindowCase& c = GetParam();
  engine::Viewport& viewport = engine().platform().viewport;
  viewport = engine::Viewport::fit(c.width * c.density, c.height * c.density);
  translator.setSizes(c.width, c.height, viewport.width, viewport.height);
  load(R"({"objects": [{"name": "Buttons", "components": [{"type": "GuiPauseButton"}]}]})");
  auto& buttons = *object("Buttons").getComponent<GuiPauseButton>();
  buttons.Pause = std::make_shared<const engine::Texture>("pause", "<svg/>", 128, 128);
  buttons.Menu = std::make_shared<const engine::Texture>("menu", "<svg/>", 128, 128);
  buttons.Mute = std::make_shared<const engine::Texture>("mute", "<svg/>", 128, 128);
  GuiPauseButton::IsShowing = true;
  frames(1);

  std::optional<engine::Rect> drawn;
  for (const auto& d : gui().drawList().commands)
    if (d.texture == buttons.Pause) drawn = d.rect;
  ASSERT_TRUE(drawn);
  // The pause button's reference place (1790, 20, 128, 128), each axis scaled on its own.
  const float sx = static_cast<float>(viewport.width) / 1920;
  const float sy = static_cast<float>(viewport.height) / 1080;
  EXPECT_NEAR(drawn->x, 1790 * sx, 0.01f);
  EXPECT_NEAR(drawn->y, 20 * sy, 0.01f);
  EXPECT_NEAR(drawn->width, 128 * sx, 0.01f);
  EXPECT_NEAR(drawn->height, 128 * sy, 0.01f);

  // Just past the button's top-right corner: nothing.
  const auto density = static_cast<float>(c.density);
  const float right = drawn->x + drawn->width, top = drawn->y;
  clickWindow(static_cast<int>(std::ceil(right / density)) + 1,
              static_cast<int>(std::floor(top / density)) - 1);
  EXPECT_EQ(pause.calls, 0);
  // The middle of where it was drawn, in window coordinates.
  clickWindow(static_cast<int>((drawn->x + drawn->width / 2) / density),
              static_cast<int>((drawn->y + drawn->height / 2) / density));
  EXPECT_EQ(pause.calls, 1);
}

INSTANTIATE_TEST_SUITE_P(Windows, ViewportPointerTest,
                         testing::Values(WindowCase{"reference", 1920, 1080, 1},
                                         WindowCase{"window_on_a_dense_screen", 640, 360, 2},
                                         WindowCase{"four_by_three", 800, 600, 1},
                                         WindowCase{"portrait_dense", 320, 450, 2},
                                         WindowCase{"ultra_wide", 1920, 540, 1},
                                         WindowCase{"double_wide", 3840, 1080, 1}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
