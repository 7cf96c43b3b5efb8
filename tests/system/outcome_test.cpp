// The end of a level through the built game, headless: panels, their buttons, the progress file.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <tuple>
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

// The outcome panels' buttons, in pixels of the 1920x1080 headless screen.
constexpr const char* kWinNext = "960 910";
constexpr const char* kLostRepeat = "830 910";
constexpr const char* kLostHome = "1090 910";
// Where the level's pause, menu and mute buttons are while it runs.
constexpr const char* kPause = "1850 80";
constexpr const char* kMenu = "1720 80";
constexpr const char* kMute = "1590 80";

std::string click(int frame, const char* at) {
  return std::to_string(frame) + " pointer-down " + at + "\n" + std::to_string(frame + 1) +
         " pointer-up " + at + "\n";
}

class Outcome : public ::testing::Test {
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
  std::string progress() { return readFile(dir + "/levels.xml"); }
  std::string dir = makeTempDir();
  testing_support::RunResult last;
};

TEST_F(Outcome, AWonFirstLevelUnlocksTheSecondAndNextGoesThere) {
  const std::string level = dir + "/Level1.json";
  writeQuickLevel(level);
  const auto j = run({"--scene-file", level, "--frames", "900"},
                     "500 key-down space\n560 key-up space\n" + click(820, kWinNext));
  EXPECT_EQ(last.out, "Level2\n4\nLevel3\n")
      << "each level logs the name of the next at its start, the win panel's key navigation "
         "the number of its buttons when it shows";
  EXPECT_EQ(j["scene"], "Level2");
  EXPECT_EQ(j["maxAllowLevel"], 2);
  EXPECT_EQ(j["bestScore"], 10);
  EXPECT_NE(progress().find("<MaxAllowLevel>2</MaxAllowLevel>"), std::string::npos) << progress();
  EXPECT_NE(progress().find("<BestScore>10</BestScore>"), std::string::npos) << progress();
}

// The quick level's clock runs out near frame 735; from then on the win panel shows, and the
// level's pause, menu and mute buttons stay over it and still work.
struct AfterTheEnd {
  const char* name;
  const char* at;
  const char* scene;
  float timeScale;
  double volume;
};
void PrintTo(const AfterTheEnd& c, std::ostream* os) { *os << c.name; }

class ButtonsAfterTheEnd : public Outcome, public ::testing::WithParamInterface<AfterTheEnd> {};

TEST_P(ButtonsAfterTheEnd, StillWorkOverThePanel) {
  const AfterTheEnd& c = GetParam();
  const std::string level = dir + "/Level1.json";
  writeQuickLevel(level);
  const auto j = run({"--scene-file", level, "--frames", "900"},
                     "500 key-down space\n560 key-up space\n" + click(800, c.at));
  EXPECT_EQ(j["scene"], c.scene);
  EXPECT_FLOAT_EQ(j["timeScale"].get<float>(), c.timeScale);
  EXPECT_EQ(j["volume"], c.volume);
  EXPECT_EQ(j["maxAllowLevel"], 2) << "the win was stored before";
}

INSTANTIATE_TEST_SUITE_P(Buttons, ButtonsAfterTheEnd,
                         ::testing::Values(AfterTheEnd{"PausePauses", kPause, "Level1", 0.001f,
                                                       1.0},
                                           AfterTheEnd{"MuteMutes", kMute, "Level1", 1.0f, 0.0},
                                           AfterTheEnd{"MenuLeaves", kMenu, "Menu", 1.0f, 1.0}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(Outcome, TheLevelsButtonsShowOverThePanel) {
  const std::string level = dir + "/Level1.json";
  writeQuickLevel(level);
  const auto j = run({"--scene-file", level, "--frames", "900", "--screenshot", dir + "/shot.png",
                      "--at-frame", "880"},
                     "500 key-down space\n560 key-up space\n");
  EXPECT_EQ(j["maxAllowLevel"], 2);
  const Picture shot = loadPicture(dir + "/shot.png");
  ASSERT_TRUE(shot);
  // The pause button's teal disc: far from the panel's dimmed purple.
  const auto [r, g, b] = [&] {
    const std::uint32_t p = pixel(*shot, 1815, 84);  // RGBA in memory order
    return std::tuple{p & 0xff, (p >> 8) & 0xff, (p >> 16) & 0xff};
  }();
  EXPECT_GT(g, r) << "teal, not purple: " << r << "," << g << "," << b;
}

// A tap on the pause button is a touch on the level too: it also fires, and the shot goes on
// once the level resumes. The quick level's sweet lies under the barrel as play starts; caught,
// it pays 10.
struct TapCase {
  const char* name;
  std::string script;
};
void PrintTo(const TapCase& c, std::ostream* os) { *os << c.name; }

class ButtonTapsFire : public Outcome, public ::testing::WithParamInterface<TapCase> {};

TEST_P(ButtonTapsFire, AndPressTheButton) {
  const TapCase& c = GetParam();
  const std::string level = dir + "/Level1.json";
  writeQuickLevel(level);
  const auto j = run({"--scene-file", level, "--frames", "700"}, c.script);
  EXPECT_EQ(j["scene"], "Level1");
  EXPECT_EQ(j["points"], 10) << "the tap fired the beam";
  EXPECT_FLOAT_EQ(j["timeScale"].get<float>(), 1.0f);
}

std::string touch(int frame, const char* at) {
  return std::to_string(frame) + " touch-began 1 " + at + "\n" + std::to_string(frame + 1) +
         " touch-ended 1 " + at + "\n";
}

INSTANTIATE_TEST_SUITE_P(
    Taps, ButtonTapsFire,
    ::testing::Values(  // Paused with the shot out; resumed, the shot pays. (The mute button's
                        // taps are among the presses during play.)
        TapCase{"MouseOnPause", click(548, kPause) + click(560, kPause)},
        TapCase{"FingerOnPause", touch(548, kPause) + touch(560, kPause)}),
    [](const auto& p) { return std::string(p.param.name); });

/// Where the level's win panel puts its card (the picture with its crown of stars), in pixels of
/// a screen `height` pixels high and `width` wide, as the shared level file lays it out.
struct PixelBox {
  int x0, y0, x1, y1;
};
PixelBox winCard(int width, int height) {
  const auto common = nlohmann::json::parse(
      readFile(std::string(CANDYBEAM_ASSET_DIR) + "/scenes/include/level_common.json"));
  for (const auto& o : common["objects"]) {
    if (o["name"] != "WinPanel") continue;
    for (const auto& child : o["children"]) {
      if (child["name"] != "Card") continue;
      // Widget units: 1080 to the screen's height, origin at the centre, y up.
      const double k = height / 1080.0;
      const double cx = width / 2.0 + child["position"][0].get<double>() * k;
      const double cy = height / 2.0 - child["position"][1].get<double>() * k;
      const auto& size = child["components"][0]["size"];
      const double w = size[0].get<double>() * k, h = size[1].get<double>() * k;
      return {int(cx - w / 2), int(cy - h / 2), int(cx + w / 2), int(cy + h / 2)};
    }
  }
  ADD_FAILURE() << "no WinPanel/Card in level_common.json";
  return {};
}

// Two runs won at the end of the clock at 1280x720, one with the barrel pointing straight down
// all along, the other where the swing left it: over the card they must not differ, while the
// cannon elsewhere does.
TEST_F(Outcome, NothingOfTheCannonShowsOverTheWinPanel) {
  auto shoot = [&](int stepAngle) {
    // Each run the level's first, so that both panels name the same place among its records.
    std::filesystem::remove(dir + "/scores.json");
    const std::string level = dir + "/Level1.json";
    writeFile(level, R"({"include": ["include/level_common"], "objects": [
        {"name": "Spare", "tag": "Candy", "position": [12, -6], "components": [{"type": "Cube"}]}],
      "overrides": [{"object": "Cannon", "component": "RotateCannon",
                     "fields": {"LevelTime": 3, "LevelMinScore": 0, "stepAngle": )" +
                              std::to_string(stepAngle) + "}}]}");
    const std::string png = dir + "/swing" + std::to_string(stepAngle) + ".png";
    const auto j = run({"--scene-file", level, "--frames", "900", "--size", "1280x720",
                        "--screenshot", png, "--at-frame", "880"},
                       "");
    EXPECT_EQ(j["maxAllowLevel"], 2) << "won";
    return loadPicture(png);
  };
  const Picture down = shoot(0);
  const Picture swung = shoot(50);
  ASSERT_TRUE(down && swung);
  ASSERT_EQ(down->w, 1280);
  const PixelBox card = winCard(1280, 720);
  int outside = 0, inside = 0;
  for (int y = 0; y < 720; ++y)
    for (int x = 0; x < 1280; ++x) {
      if (pixel(*down, x, y) == pixel(*swung, x, y)) continue;
      const bool overCard = x >= card.x0 && x < card.x1 && y >= card.y0 && y < card.y1;
      ++(overCard ? inside : outside);
    }
  EXPECT_GT(outside, 500) << "the barrel stands elsewhere in each run";
  EXPECT_EQ(inside, 0) << "card " << card.x0 << ".." << card.x1 << " x " << card.y0 << ".."
                       << card.y1;
}

TEST_F(Outcome, ALostLevelOffersRepeatAndHome) {
  // Nobody plays: the clock runs out at about frame 4300 and the loss panel shows.
  auto j = run({"--level", "1", "--frames", "4500"}, click(4420, kLostHome));
  EXPECT_EQ(j["scene"], "Menu");
  EXPECT_EQ(j["maxAllowLevel"], 1) << "a loss unlocks nothing; the first start stored level 1";

  j = run({"--level", "1", "--frames", "4500"}, click(4420, kLostRepeat));
  EXPECT_EQ(j["scene"], "Level1");
  EXPECT_EQ(j["time"], 60) << "the level starts afresh";
}

TEST_F(Outcome, ADamagedProgressFileIsReportedAndTheGameGoesOn) {
  writeFile(dir + "/levels.xml", "<XmlData><MaxAllowLevel>abc</MaxAllowLevel>");
  const auto j = run({"--level", "1", "--frames", "30"}, "");
  ASSERT_FALSE(last.out.empty());
  EXPECT_NE(last.out.find("levels.xml"), std::string::npos) << last.out;
  EXPECT_EQ(j["scene"], "Level1");
}

// --- the panels by keys, d-pad and remote ------------------------------------------------------

// The quick level's panel shows at about frame 740; the keys come after that.
struct PanelKeys {
  const char* name;
  bool won;  // the sweet is caught (the win panel: repeat, next, home) or not (repeat, home)
  bool tv;
  const char* keys;  // input script lines
  const char* scene;
  int time;  // the clock the run ends with; -1: any
};

class OutcomeKeys : public Outcome, public ::testing::WithParamInterface<PanelKeys> {};

TEST_P(OutcomeKeys, LeaveThePanel) {
  const PanelKeys& c = GetParam();
  const std::string level = dir + "/Level1.json";
  writeQuickLevel(level);
  std::vector<std::string> args = {"--scene-file", level, "--frames", "900"};
  if (c.tv) args.push_back("--tv");
  const std::string play = c.won ? "500 key-down space\n560 key-up space\n" : "";
  const auto j = run(args, play + c.keys);
  EXPECT_EQ(j["scene"], c.scene) << last.out;
  if (c.time >= 0) {
    EXPECT_EQ(j["time"], c.time);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Panels, OutcomeKeys,
    ::testing::Values(
        // The back keys load the menu; Left is an arrow here, not a way back.
        PanelKeys{"EscapeLoadsTheMenu", true, true, "800 key-down escape\n801 key-up escape\n",
                  "Menu", -1},
        PanelKeys{"BackspaceLoadsTheMenu", true, false,
                  "800 key-down backspace\n801 key-up backspace\n", "Menu", -1},
        PanelKeys{"PadBLoadsTheMenu", false, true, "800 pad-down b\n801 pad-up b\n", "Menu", -1},
        PanelKeys{"PadBackLoadsTheMenu", true, true, "800 pad-down back\n801 pad-up back\n", "Menu",
                  -1},
        PanelKeys{"RemoteBackLoadsTheMenu", false, true,
                  "800 key-down ac back\n801 key-up ac back\n", "Menu", -1},
        // The rest of a back key's frame still runs: a Return let go in it presses next, whose
        // level is the later of the two loads asked for.
        PanelKeys{"EscapeAsReturnIsLetGoStillPressesNext", true, false,
                  "800 key-down return\n810 key-up return\n810 key-down escape\n"
                  "811 key-up escape\n",
                  "Level2", -1},
        // A win selects next, a loss repeat.
        PanelKeys{"ReturnPressesNext", true, false, "800 key-down return\n801 key-up return\n",
                  "Level2", -1},
        PanelKeys{"RightThenReturnPressesHome", true, true,
                  "800 key-down right\n801 key-up right\n810 key-down return\n811 key-up return\n",
                  "Menu", -1},
        PanelKeys{"DpadDownThenAPressesHome", true, true,
                  "800 pad-down dpdown\n801 pad-up dpdown\n810 pad-down a\n811 pad-up a\n", "Menu",
                  -1},
        // Left from next goes round to "Watch" at the row's end, then on to repeat.
        PanelKeys{"LeftTwiceThenReturnPressesRepeat", true, false,
                  "800 key-down left\n801 key-up left\n805 key-down left\n806 key-up left\n"
                  "810 key-down return\n811 key-up return\n",
                  "Level1", 60},
        PanelKeys{"LossReturnPressesRepeat", false, true,
                  "800 key-down return\n801 key-up return\n", "Level1", 60},
        PanelKeys{"LossRightThenReturnPressesHome", false, false,
                  "800 key-down right\n801 key-up right\n810 key-down return\n811 key-up return\n",
                  "Menu", -1},
        // Keys held from play into the panel: the press must begin while it shows.
        PanelKeys{"AReturnHeldFromPlayPressesNothing", true, false,
                  "700 key-down return\n850 key-up return\n", "Level1", 0},
        PanelKeys{"ARightHeldFromPlayMovesNothing", true, true,
                  "700 key-down right\n850 key-up right\n860 key-down return\n861 key-up return\n",
                  "Level2", -1}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
