// From the main menu into the first level and back again, for both menus, through the built game.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "tests/system/run_game.h"

namespace {

using testing_support::makeTempDir;
using testing_support::readFile;
using testing_support::runGame;
using testing_support::writeFile;

class MenuFlow : public ::testing::Test {
 protected:
  nlohmann::json run(std::vector<std::string> args, const std::string& script, long frames) {
    const std::string input = dir + "/input.txt";
    writeFile(input, script);
    const std::string report = dir + "/report.json";
    args.insert(args.end(), {"--headless", "--frames", std::to_string(frames), "--input", input,
                             "--report", report, "--data-dir", dir});
    last = runGame(args);
    EXPECT_EQ(last.status, 0) << last.err;
    return nlohmann::json::parse(readFile(report));
  }
  std::string dir = makeTempDir();
  testing_support::RunResult last;
};

// The level's on-screen menu button (the house), in pixels of the 1920x1080 screen.
constexpr const char* kLevelMenuButton = "1720 80";

TEST_F(MenuFlow, TouchMenuNewGameThenTheLevelsMenuButtonComesBack) {
  const std::string script =
      "150 pointer-down 1400 372\n151 pointer-up 1400 372\n"  // the menu's first button
      "500 pointer-down " + std::string(kLevelMenuButton) + "\n501 pointer-up " + kLevelMenuButton + "\n";
  auto j = run({"--menu", "touch"}, script, 300);
  EXPECT_EQ(j["scene"], "Level1");
  EXPECT_FLOAT_EQ(j["timeScale"].get<float>(), 1.0f) << "a level starts unpaused";
  j = run({"--menu", "touch"}, script, 560);
  EXPECT_EQ(j["scene"], "Menu");
  EXPECT_EQ(j["maxAllowLevel"], 1);
}

TEST_F(MenuFlow, PanelMenuSubmitStartsTheGameAndTheRemotesBackKeyReturns) {
  // "Submit" on the highlighted first button (new game); on a TV the back key during play.
  const std::string script = "5 key-down return\n6 key-up return\n700 pad-down back\n701 pad-up back\n";
  auto j = run({"--tv"}, script, 300);
  EXPECT_EQ(j["scene"], "Level1");
  j = run({"--tv"}, script, 760);
  EXPECT_EQ(j["scene"], "Menu");
  EXPECT_NE(last.out.find("MenuScript start"), std::string::npos) << "back in the panel menu";
}

TEST_F(MenuFlow, PanelMenuLevelGridStartsAnUnlockedLevel) {
  writeFile(dir + "/levels.xml",
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<XmlData>\n  <MaxAllowLevel>3</MaxAllowLevel>\n"
            "  <BestScore>0</BestScore>\n</XmlData>");
  // Down to "Levels", press it; right twice to level 3, press it.
  const std::string script =
      "5 key-down down\n6 key-up down\n10 key-down return\n11 key-up return\n"
      "20 key-down right\n21 key-up right\n25 key-down right\n26 key-up right\n"
      "30 key-down return\n31 key-up return\n";
  const auto j = run({"--menu", "panel"}, script, 60);
  EXPECT_EQ(j["scene"], "Level3");
}

// On screens of other shapes the menus are letterboxed into the middle; a click lands on what
// is drawn there. Pixels worked out through the viewport: at 800x600 the game's area is 800x500
// from y 50, at 640x900 it is 640x400 from y 250.
struct ShapeClick {
  const char* name;
  const char* size;
  const char* menu;
  std::vector<const char*> clicks;  // "X Y", one a second apart
  const char* scene;
};

void PrintTo(const ShapeClick& c, std::ostream* os) { *os << c.name; }

class MenuFlowShapes : public MenuFlow, public ::testing::WithParamInterface<ShapeClick> {};

TEST_P(MenuFlowShapes, AClickOnTheButtonDrawnThereStartsTheLevel) {
  const ShapeClick& c = GetParam();
  writeFile(
      dir + "/levels.xml",
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<XmlData>\n  <MaxAllowLevel>3</MaxAllowLevel>\n"
      "  <BestScore>0</BestScore>\n</XmlData>");
  std::string script;
  int frame = 10;
  for (const char* at : c.clicks) {
    script += std::to_string(frame) + " pointer-down " + at + "\n" + std::to_string(frame + 1) +
              " pointer-up " + at + "\n";
    frame += 90;  // past the screen's one-second slide
  }
  const auto j = run({"--size", c.size, "--menu", c.menu}, script, frame + 10);
  EXPECT_EQ(j["scene"], c.scene);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, MenuFlowShapes,
    ::testing::Values(
        // The touch menu's new-game button (reference 1400, 373).
        ShapeClick{"touch_new_game_4_3", "800x600", "touch", {"583 223"}, "Level1"},
        ShapeClick{"touch_new_game_portrait", "640x900", "touch", {"467 388"}, "Level1"},
        // Its levels button (1400, 519), then level 3 on the first page (1250, 400).
        ShapeClick{"touch_level_4_3", "800x600", "touch", {"583 290", "521 235"}, "Level3"},
        ShapeClick{"touch_level_portrait", "640x900", "touch", {"467 442", "417 398"}, "Level3"},
        // The panel menu's "New game" (widget 0, 210).
        ShapeClick{"panel_new_game_4_3", "800x600", "panel", {"400 203"}, "Level1"},
        ShapeClick{"panel_new_game_portrait", "640x900", "panel", {"320 372"}, "Level1"},
        // A click in the band beside the touch menu's area (at 3840x1080 it is 2520 wide from x
        // 660), right on level 1 of the first page where it waits, unseen, past the area: nothing.
        ShapeClick{"band_takes_no_click", "3840x1080", "touch", {"3300 100"}, "Menu"}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
