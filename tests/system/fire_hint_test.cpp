// The hint that names the fire key, through the built game: shown in the first level a player
// starts, never again, and never over the countdown's own texts.
#include <SDL.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "tests/system/run_game.h"

namespace {

using testing_support::loadPicture;
using testing_support::makeTempDir;
using testing_support::Picture;
using testing_support::pixel;
using testing_support::readFile;
using testing_support::runGame;

// At 640x360: frame 300 is the countdown's "2", frame 520 its "GO!". The hint's band (890 to
// 980 of the 1080 reference units, with its rim) lies in rows 294 to 330.
constexpr int kCounting = 300;
constexpr int kGo = 520;
constexpr int kBandTop = 292, kBandBottom = 332;

class FireHint : public ::testing::Test {
 protected:
  Picture shot(int frame, const std::string& name) {
    const std::string png = dir + "/" + name + ".png";
    const auto r = runGame({"--headless", "--level", "1", "--frames", std::to_string(frame + 1),
                            "--size", "640x360", "--screenshot", png, "--at-frame",
                            std::to_string(frame), "--data-dir", dir});
    EXPECT_EQ(r.status, 0) << r.err;
    Picture p = loadPicture(png);
    EXPECT_TRUE(p) << SDL_GetError();
    return p;
  }
  [[nodiscard]] bool seen() {
    const std::string text = readFile(dir + "/settings.json");
    return !text.empty() && nlohmann::json::parse(text).value("fireHintSeen", false);
  }
  /// Rows where the two pictures differ: {first, last}, or {-1, -1} when they are the same.
  static std::pair<int, int> differingRows(const SDL_Surface& a, const SDL_Surface& b) {
    std::pair<int, int> rows{-1, -1};
    for (int y = 0; y < a.h; ++y)
      for (int x = 0; x < a.w; ++x)
        if (pixel(a, x, y) != pixel(b, x, y)) {
          if (rows.first < 0) rows.first = y;
          rows.second = y;
          break;
        }
    return rows;
  }
  std::string dir = makeTempDir();
};

TEST_F(FireHint, TheFirstStartShowsItUnderTheCountdownAndTheNextShowsNone) {
  const Picture first = shot(kCounting, "first");
  ASSERT_TRUE(first);
  EXPECT_TRUE(seen()) << readFile(dir + "/settings.json");

  const Picture second = shot(kCounting, "second");
  ASSERT_TRUE(second);
  EXPECT_TRUE(seen());
  const auto [top, bottom] = differingRows(*first, *second);
  ASSERT_GE(top, 0) << "the first start shows the hint, the second none";
  EXPECT_GE(top, kBandTop) << "the numeral and the target line are drawn alike";
  EXPECT_LE(bottom, kBandBottom);
}

TEST_F(FireHint, ItIsGoneAtGo) {
  const Picture fresh = shot(kGo, "fresh");
  ASSERT_TRUE(fresh);
  EXPECT_TRUE(seen());
  const Picture again = shot(kGo, "again");
  ASSERT_TRUE(again);
  EXPECT_EQ(differingRows(*fresh, *again).first, -1);
}

}  // namespace
