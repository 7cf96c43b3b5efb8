// The record tables through the built game, headless: a level won twice keeps both runs in
// order in scores.json and the report, the end panel names the place, and the level buttons of
// both menus show the best run's points.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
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

/// Pixels in the box of `halfX` by `halfY` pixels around x, y that match `is`.
template <typename Match>
int count(const SDL_Surface& s, int cx, int cy, int halfX, int halfY, Match is) {
  int n = 0;
  for (int y = cy - halfY; y <= cy + halfY; ++y)
    for (int x = cx - halfX; x <= cx + halfX; ++x) {
      const std::uint32_t v = pixel(s, x, y);
      n += is(int(v & 0xff), int((v >> 8) & 0xff), int((v >> 16) & 0xff));
    }
  return n;
}
/// The gold of the place badge on the end panel.
bool gold(int r, int g, int b) { return r > 230 && g > 190 && g < 225 && b < 110; }
/// The dark plum of the points tag on a level button.
bool plum(int r, int g, int b) { return r > 40 && r < 80 && g < 45 && b > 55 && b < 95; }

class Records : public ::testing::Test {
 protected:
  nlohmann::json run(std::vector<std::string> args, const std::string& script = "") {
    const std::string report = dir + "/report.json", input = dir + "/input.txt";
    writeFile(input, script);
    args.insert(args.end(),
                {"--headless", "--report", report, "--data-dir", dir, "--input", input});
    last = runGame(args);
    EXPECT_EQ(last.status, 0) << last.err;
    return nlohmann::json::parse(readFile(report));
  }
  nlohmann::json scores() { return nlohmann::json::parse(readFile(dir + "/scores.json")); }
  std::string dir = makeTempDir();
  testing_support::RunResult last;
};

// The bot clears level 1 with 33 s left, the human model with 20 s (both take every sweet, 100
// points): the second run is the level's second best.
TEST_F(Records, ALevelWonTwiceKeepsBothRunsInOrderAndThePanelNamesThePlace) {
  const std::string first = dir + "/first.png", second = dir + "/second.png";
  auto j = run({"--level", "1", "--autoplay", "--frames", "4500", "--size", "1280x720",
                "--screenshot", first, "--at-frame", "4490"});
  EXPECT_EQ(j["recordPlace"], 1);
  ASSERT_EQ(j["records"].size(), 1u) << j["records"];
  EXPECT_EQ(j["records"][0]["points"], 100);

  j = run({"--level", "1", "--autoplay", "human", "--seed", "1", "--frames", "4500", "--size",
           "1280x720", "--screenshot", second, "--at-frame", "4490"});
  EXPECT_EQ(j["recordPlace"], 2);
  const auto& runs = j["records"];
  ASSERT_EQ(runs.size(), 2u) << runs;
  EXPECT_EQ(runs[0]["points"], 100);
  EXPECT_EQ(runs[1]["points"], 100);
  EXPECT_GT(runs[0]["timeLeft"].get<int>(), runs[1]["timeLeft"].get<int>())
      << "on equal points the run with more time left goes first";
  for (const auto& r : runs) {
    EXPECT_EQ(r["stars"], 3);
    EXPECT_EQ(r["assisted"], false);
    EXPECT_EQ(r["date"].get<std::string>().size(), 10u) << r["date"];
  }
  const auto s = scores();
  EXPECT_EQ(s["version"], 3);
  EXPECT_EQ(s["levels"]["1"]["runs"], runs) << "the report shows the runs as stored";
  EXPECT_EQ(s["levels"]["1"]["best"], 100);
  EXPECT_EQ(s["levels"]["1"]["stars"], 3);

  // The badge over the score (WinPanel/Place at 0, 66 in widget units, 1080 to the height):
  // gold on both panels, with other words on it the second time.
  const Picture a = loadPicture(first), b = loadPicture(second);
  ASSERT_TRUE(a && b);
  const int cy = int(360 - 66 * 720.0 / 1080);
  EXPECT_GT(count(*a, 640, cy, 90, 8, gold), 400) << "\"New record!\" shows";
  EXPECT_GT(count(*b, 640, cy, 90, 8, gold), 400) << "\"2nd best\" shows";
  int differ = 0;
  for (int y = cy - 8; y <= cy + 8; ++y)
    for (int x = 550; x <= 730; ++x) differ += pixel(*a, x, y) != pixel(*b, x, y);
  EXPECT_GT(differ, 50) << "the two badges say different words";

  // A third run behind both places third; a fourth, worse still, nowhere and shows no badge.
  j = run({"--level", "1", "--autoplay", "human", "--seed", "3", "--frames", "4500"});
  EXPECT_EQ(j["recordPlace"], 3);
  const std::string none = dir + "/none.png";
  j = run({"--level", "1", "--frames", "4500", "--size", "1280x720", "--screenshot", none,
           "--at-frame", "4490"});
  EXPECT_TRUE(j["recordPlace"].is_null()) << "a loss with no points is behind three wins";
  EXPECT_EQ(j["records"].size(), 3u);
  const Picture c = loadPicture(none);
  ASSERT_TRUE(c);
  EXPECT_LT(count(*c, 640, cy, 90, 8, gold), 20) << "no badge";
}

// Level 1 finished with 230 points, level 2 lost with 20, level 3 never finished; 1 to 3 are
// unlocked.
class MenuPoints : public Records {
 protected:
  MenuPoints() {
    writeFile(dir + "/levels.xml",
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<XmlData>\n  "
              "<MaxAllowLevel>3</MaxAllowLevel>\n"
              "  <BestScore>0</BestScore>\n</XmlData>");
    writeFile(dir + "/scores.json", R"({"version": 3, "levels": {
      "1": {"best": 230, "stars": 3, "runs": [
        {"points": 230, "stars": 3, "timeLeft": 4, "date": "2027-01-02", "assisted": false}]},
      "2": {"best": 20, "stars": 0}}})");
  }
  /// The plum of the tags under the first three buttons, at the tags' centres.
  void expectTags(const SDL_Surface& s, const std::vector<int>& xs, int y, int halfX, int halfY) {
    const bool shown[] = {true, true, false};
    for (std::size_t b = 0; b < xs.size(); ++b) {
      const int n = count(s, xs[b], y, halfX, halfY, plum);
      if (shown[b])
        EXPECT_GT(n, 40) << "level " << b + 1 << " shows its best points";
      else
        EXPECT_LT(n, 5) << "level " << b + 1 << " was never finished";
    }
  }
};

TEST_F(MenuPoints, TheTouchMenusLevelPageShowsTheBestPoints) {
  const std::string shot = dir + "/touch.png";
  // The levels button, then the page has slid in by frame 150.
  (void)run({"--menu", "touch", "--size", "1280x720", "--frames", "151", "--screenshot", shot,
             "--at-frame", "150"},
            "10 pointer-down 933 346\n11 pointer-up 933 346\n");
  const Picture p = loadPicture(shot);
  ASSERT_TRUE(p);
  // Buttons 180 wide, 190 apart from reference x 760, their tops at 310; each tag 84 by 30 at
  // the foot, reaching 12 up into the button.
  std::vector<int> xs;
  for (int b = 0; b < 3; ++b) xs.push_back(int((760 + 190 * b + 90) * 2.0 / 3));
  expectTags(*p, xs, int((310 + 180 - 12 + 15) * 2.0 / 3), 22, 5);
}

TEST_F(MenuPoints, TheWidgetMenusLevelGridShowsTheBestPoints) {
  const std::string shot = dir + "/panel.png";
  (void)run({"--menu", "panel", "--size", "1280x720", "--frames", "61", "--screenshot", shot,
             "--at-frame", "60"},
            "10 key-down down\n11 key-up down\n20 key-down return\n21 key-up return\n");
  const Picture p = loadPicture(shot);
  ASSERT_TRUE(p);
  // Grid buttons 107 pixels apart from x 426, their centres at y 217; each tag 20 units below
  // the centre, between the number and the stars.
  std::vector<int> xs;
  for (int b = 0; b < 3; ++b) xs.push_back(426 + b * 107);
  expectTags(*p, xs, 217 + 20 * 2 / 3, 16, 3);
}

}  // namespace
