// From the main menu into the first level and back again, for both menus, through the built game.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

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

// Taps shorter than a frame: each key's down and up come in the same frame, as a quick tap
// or a browser's key press gives. Every one moves the highlight over the level grid (four rows,
// the last the page's own buttons); the fifth wraps round to the second row.
struct GridTaps {
  int downs;
  const char* started;
};

class PanelMenuTaps : public MenuFlow, public ::testing::WithParamInterface<GridTaps> {};

TEST_P(PanelMenuTaps, EveryTapWithinOneFrameMovesTheHighlight) {
  writeFile(dir + "/levels.xml",
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<XmlData>\n"
            "  <MaxAllowLevel>45</MaxAllowLevel>\n  <BestScore>0</BestScore>\n</XmlData>");
  auto tap = [](int frame, const char* key) {
    return std::to_string(frame) + " key-down " + key + "\n" + std::to_string(frame) + " key-up " +
           key + "\n";
  };
  // Down to "Levels" and press it, then the downs three frames apart, then press the level.
  std::string script = tap(5, "down") + tap(10, "return");
  for (int i = 0; i < GetParam().downs; ++i) script += tap(20 + 3 * i, "down");
  script += tap(50, "return");
  const auto j = run({"--menu", "panel"}, script, 80);
  EXPECT_EQ(j["scene"], GetParam().started);
}

INSTANTIATE_TEST_SUITE_P(Downs, PanelMenuTaps,
                         ::testing::Values(GridTaps{5, "Level6"}, GridTaps{6, "Level11"}),
                         [](const auto& p) { return std::to_string(p.param.downs); });

}  // namespace
