#include "engine/gui/screen_notice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "tests/engine/render/render_fixture.h"

namespace engine::test {
namespace {

/// The longest a real notice gets: a player's folder, the file and the reason.
const std::string kLongNotice =
    "Progress could not be saved: /home/player/.local/share/CandyBeam/CandyBeam/levels.xml: "
    "cannot create a temporary file: No space left on device";

class ScreenNoticeTest : public RenderFixture {
 protected:
  ScreenNotice& notice = engine.addModule(std::make_unique<ScreenNotice>(engine));
};

// Drawn over the world, whatever runs, inside its band at the top of the screen, even when the
// text is long; and it shows for its seconds of real time, pause (time scale 0.001) or not.
TEST_F(ScreenNoticeTest, ShowsInItsBandForItsSecondsOfRealTime) {
  sprite("green", {0, 0, 0}, {20, 20});  // the whole screen
  const Image plain = frame();
  ASSERT_EQ(plain.at(160, 10), kGreen);

  engine.time().timeScale = 0.001f;
  notice.show(kLongNotice);
  const Image shown = frame();

  ASSERT_EQ(notice.drawList().commands.size(), 2u);
  const Rect band = notice.drawList().commands[0].rect;
  const Rect textRect = notice.drawList().commands[1].rect;
  const auto in = [](const Rect& r, int x, int y, float slack) {
    const auto fx = static_cast<float>(x), fy = static_cast<float>(y);
    return fx >= r.x - slack && fx < r.x + r.width + slack && fy >= r.y - slack &&
           fy < r.y + r.height + slack;
  };
  const Rgba bandColour = shown.at(static_cast<int>(band.x) + 2, static_cast<int>(band.y) + 2);
  EXPECT_FALSE(bandColour == kGreen);
  int outside = 0, inkTop = kH, inkBottom = -1;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      if (shown.at(x, y) == plain.at(x, y)) continue;
      if (!in(band, x, y, 1)) ++outside;
      if (in(band, x, y, 0) && !(shown.at(x, y) == bandColour)) {
        inkTop = std::min(inkTop, y);
        inkBottom = std::max(inkBottom, y);
      }
    }
  EXPECT_EQ(outside, 0) << "the notice stays inside its band";
  ASSERT_LE(inkTop, inkBottom) << "no text";
  // Wrapped text is cut at its rectangle: ink short of both edges means none was cut.
  EXPECT_GT(static_cast<float>(inkTop), textRect.y + 1);
  EXPECT_LT(static_cast<float>(inkBottom), textRect.y + textRect.height - 1);

  for (int i = 0; i < 290; ++i) engine.frame(1 / 60.0f);  // 4.85 s
  EXPECT_TRUE(notice.showing());
  for (int i = 0; i < 12; ++i) engine.frame(1 / 60.0f);  // past 5 s
  EXPECT_FALSE(notice.showing());
  const Image after = frame();
  EXPECT_EQ(after.at(static_cast<int>(band.x) + 2, static_cast<int>(band.y) + 2), kGreen);
  EXPECT_TRUE(notice.drawList().commands.empty());
}

TEST_F(ScreenNoticeTest, ALaterNoticeReplacesOneStillShowing) {
  notice.show("first");
  for (int i = 0; i < 180; ++i) engine.frame(1 / 60.0f);
  notice.show("second");
  for (int i = 0; i < 180; ++i) engine.frame(1 / 60.0f);  // 6 s after the first
  ASSERT_TRUE(notice.showing());
  EXPECT_EQ(notice.text(), "second");
  EXPECT_EQ(notice.drawList().commands.back().text, "second");
}

}  // namespace
}  // namespace engine::test
