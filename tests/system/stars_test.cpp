// Stars and per-level bests through the built game, headless: the report, scores.json, the win
// panel's stars and the stars on the level buttons of both menus.
#include <SDL.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/system/run_game.h"

namespace {

using testing_support::loadPicture;
using testing_support::makeTempDir;
using testing_support::Picture;
using testing_support::pixel;
using testing_support::readFile;
using testing_support::runGame;
using testing_support::writeFile;
using testing_support::writeQuickLevel;

constexpr const char* kCatchTheSweet = "500 key-down space\n560 key-up space\n";

/// Pixels in the square of `half` pixels around x, y that are a lit star's gold, and that are a
/// dimmed star's lilac.
struct StarPixels {
  int gold = 0, lilac = 0;
};
StarPixels starPixels(const SDL_Surface& s, int cx, int cy, int half) {
  StarPixels out;
  for (int y = cy - half; y <= cy + half; ++y)
    for (int x = cx - half; x <= cx + half; ++x) {
      const std::uint32_t v = pixel(s, x, y);
      const int r = v & 0xff, g = (v >> 8) & 0xff, b = (v >> 16) & 0xff;
      out.gold += r > 220 && g > 120 && b < 130;
      out.lilac += r > 170 && g > 150 && b > 200 && r < 240 && g < 225;
    }
  return out;
}

class Stars : public ::testing::Test {
 protected:
  nlohmann::json run(std::vector<std::string> args, const std::string& script) {
    const std::string input = dir + "/input.txt";
    writeFile(input, script);
    const std::string report = dir + "/report.json";
    args.insert(args.end(), {"--headless", "--input", input, "--report", report, "--data-dir", dir});
    last = runGame(args);
    EXPECT_EQ(last.status, 0) << last.err;
    return nlohmann::json::parse(readFile(report));
  }
  nlohmann::json scores() { return nlohmann::json::parse(readFile(dir + "/scores.json")); }
  std::string dir = makeTempDir();
  testing_support::RunResult last;
};

TEST_F(Stars, AWinThenALossAreInTheReportAndTheBestIsNeverLowered) {
  const std::string level = dir + "/Level1.json";
  writeQuickLevel(level);
  const std::string shot = dir + "/win.png";

  auto j = run({"--scene-file", level, "--frames", "30"}, "");
  EXPECT_TRUE(j["stars"].is_null()) << "no level has finished yet";
  EXPECT_TRUE(j["levelBest"].is_null()) << "the level was never finished";

  j = run({"--scene-file", level, "--frames", "900", "--size", "1280x720", "--screenshot", shot,
           "--at-frame", "880"},
          kCatchTheSweet);
  EXPECT_EQ(j["maxAllowLevel"], 2);
  EXPECT_EQ(j["stars"], 1) << "the target reached, no more";
  EXPECT_EQ(j["levelBest"], 10);
  EXPECT_TRUE(j["saveError"].is_null()) << j["saveError"];
  auto stored = scores();
  EXPECT_EQ(stored["version"], 3) << "with the level's record table";
  EXPECT_EQ(stored["levels"]["1"]["runs"].size(), 1u);
  stored["levels"]["1"].erase("runs");
  EXPECT_EQ(stored,
            nlohmann::json::parse(R"({"version": 3, "levels": {"1": {"best": 10, "stars": 1}}})"));

  // The panel's three star places (WinPanel/Stars at 0, -122 and its stars 120 apart, in widget
  // units of 1080 to the screen's height): the first lit, the other two dimmed.
  const Picture win = loadPicture(shot);
  ASSERT_TRUE(win);
  const double k = 720.0 / 1080.0;
  for (int i = 0; i < 3; ++i) {
    const StarPixels p = starPixels(*win, int(640 + (i - 1) * 120 * k), int(360 + 122 * k), 16);
    if (i == 0) {
      EXPECT_GT(p.gold, 150) << "the earned star is lit";
    } else {
      EXPECT_EQ(p.gold, 0) << "star " << i + 1 << " was not earned";
      EXPECT_GT(p.lilac, 100) << "star " << i + 1 << " shows dimmed";
    }
  }

  j = run({"--scene-file", level, "--frames", "900"}, "");
  EXPECT_EQ(j["points"], 0);
  EXPECT_EQ(j["stars"], 0) << "a loss earns none";
  EXPECT_EQ(j["levelBest"], 10) << "a worse run lowers nothing";
  stored = scores()["levels"]["1"];
  EXPECT_EQ(stored["runs"].size(), 2u) << "the loss is the level's second run";
  stored.erase("runs");
  EXPECT_EQ(stored, nlohmann::json::parse(R"({"best": 10, "stars": 1})"));
  EXPECT_NE(readFile(dir + "/levels.xml").find("<MaxAllowLevel>2</MaxAllowLevel>"), std::string::npos);
}

TEST_F(Stars, ADamagedScoresFileIsNamedKeptAsideAtTheNextSaveAndReplaced) {
  const std::string level = dir + "/Level1.json";
  writeQuickLevel(level);
  writeFile(dir + "/scores.json", "{\"version\": 1, \"levels\": {\"1\": ");
  const auto j = run({"--scene-file", level, "--frames", "900"}, kCatchTheSweet);
  EXPECT_NE(last.out.find(dir + "/scores.json: not valid JSON"), std::string::npos) << last.out;
  EXPECT_EQ(readFile(dir + "/scores.json.damaged"), "{\"version\": 1, \"levels\": {\"1\": ");
  EXPECT_EQ(j["stars"], 1);
  EXPECT_EQ(scores()["levels"]["1"]["best"], 10);
}

// Level 1 with three stars, level 2 with none, level 3 never finished; 1 to 3 are unlocked.
class MenuStars : public Stars {
 protected:
  MenuStars() {
    writeFile(dir + "/levels.xml",
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<XmlData>\n  <MaxAllowLevel>3</MaxAllowLevel>\n"
              "  <BestScore>0</BestScore>\n</XmlData>");
    writeFile(dir + "/scores.json", R"({"version": 1, "levels": {"1": {"best": 300, "stars": 3},
                                        "2": {"best": 20, "stars": 0}}})");
  }
  /// Lit and dimmed star pixels under the level buttons of the first row: centres of the
  /// buttons' stars in pixels of a 1280x720 screen.
  void expectStars(const SDL_Surface& s, const std::vector<std::vector<int>>& centresX, int y,
                   int half) {
    const int expected[] = {3, 0, 0};
    for (std::size_t b = 0; b < centresX.size(); ++b) {
      int lit = 0, dimmed = 0;
      for (int x : centresX[b]) {
        const StarPixels p = starPixels(s, x, y, half);
        lit += p.gold > 8;
        dimmed += p.lilac > 8 && p.gold <= 8;
      }
      EXPECT_EQ(lit, expected[b]) << "level " << b + 1;
      EXPECT_EQ(dimmed, 3 - expected[b]) << "level " << b + 1;
    }
  }
};

TEST_F(MenuStars, TheTouchMenusLevelPageShowsEachLevelsStars) {
  const std::string shot = dir + "/touch.png";
  // The levels button (reference 1400, 519), then the page has slid in by frame 150.
  (void)run({"--menu", "touch", "--size", "1280x720", "--frames", "151", "--screenshot", shot,
             "--at-frame", "150"},
            "10 pointer-down 933 346\n11 pointer-up 933 346\n");
  const Picture p = loadPicture(shot);
  ASSERT_TRUE(p);
  // Buttons 180 wide, 190 apart from reference x 760; each one's stars 50 apart near its foot.
  std::vector<std::vector<int>> xs;
  for (int b = 0; b < 3; ++b) {
    const double left = 760 + 190 * b + 13 + 27;
    xs.push_back({int(left * 2 / 3), int((left + 50) * 2 / 3), int((left + 100) * 2 / 3)});
  }
  expectStars(*p, xs, int((310 + 124 + 27) * 2.0 / 3), 8);
}

TEST_F(MenuStars, TheWidgetMenusLevelGridShowsEachLevelsStars) {
  const std::string shot = dir + "/panel.png";
  (void)run({"--menu", "panel", "--size", "1280x720", "--frames", "61", "--screenshot", shot,
             "--at-frame", "60"},
            "10 pointer-down 640 255\n11 pointer-up 640 255\n12 pointer-move 100 700\n");
  const Picture p = loadPicture(shot);
  ASSERT_TRUE(p);
  // The pointer leaves the grid, so no button is lit by it.
  // Grid buttons at widget x -400, -240, -80 and y 210 (in the grid's frame), stars 42 apart
  // 40 below each button's centre; found on the screen by the first button's place.
  std::vector<std::vector<int>> xs;
  for (int b = 0; b < 3; ++b) {
    const int cx = 426 + b * 107;
    xs.push_back({cx - 28, cx, cx + 28});
  }
  expectStars(*p, xs, 244, 6);
}

}  // namespace
