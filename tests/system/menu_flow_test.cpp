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

// --- the back keys on the level pages ----------------------------------------------------------

struct PageBack {
  const char* name;
  bool tv;           // on a TV the panel menu is the default; else asked for
  const char* back;  // the back key's two script lines, at frames 30 and 31
};

class PanelMenuPageBack : public MenuFlow, public ::testing::WithParamInterface<PageBack> {};

TEST_P(PanelMenuPageBack, GoesToTheMainScreenLikeThePagesMenuButton) {
  writeFile(
      dir + "/levels.xml",
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<XmlData>\n  <MaxAllowLevel>3</MaxAllowLevel>\n"
      "  <BestScore>0</BestScore>\n</XmlData>");
  // Open the first page, go back, then right and Return: on the main screen right stays on
  // "New game" (level 1); had the page stayed, it would start level 2.
  const std::string script =
      std::string("5 key-down down\n6 key-up down\n10 key-down return\n11 key-up return\n") +
      GetParam().back +
      "40 key-down right\n41 key-up right\n50 key-down return\n51 key-up return\n";
  const auto j = run(GetParam().tv ? std::vector<std::string>{"--tv"}
                                   : std::vector<std::string>{"--menu", "panel"},
                     script, 80);
  EXPECT_EQ(j["scene"], "Level1");
  EXPECT_EQ(last.out.find("MenuScript start"), last.out.rfind("MenuScript start"))
      << "the menu scene was not loaded again: " << last.out;
}

INSTANTIATE_TEST_SUITE_P(
    Keys, PanelMenuPageBack,
    ::testing::Values(PageBack{"Backspace", false, "30 key-down backspace\n31 key-up backspace\n"},
                      PageBack{"Escape", true, "30 key-down escape\n31 key-up escape\n"},
                      PageBack{"RemoteBack", true, "30 key-down ac back\n31 key-up ac back\n"},
                      PageBack{"PadB", true, "30 pad-down b\n31 pad-up b\n"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(MenuFlow, OpeningTheLevelPageAgainStartsNoLevelByItself) {
  // The Return that presses "Levels" a second time must not also press level 1 on the page.
  const std::string script =
      "5 key-down down\n6 key-up down\n10 key-down return\n11 key-up return\n"
      "30 key-down backspace\n31 key-up backspace\n"
      "40 key-down down\n41 key-up down\n50 key-down return\n51 key-up return\n"
      "70 key-down return\n71 key-up return\n";
  auto j = run({"--menu", "panel"}, script, 65);
  EXPECT_EQ(j["scene"], "Menu");
  j = run({"--menu", "panel"}, script, 90);
  EXPECT_EQ(j["scene"], "Level1") << "the page shows and takes a press of its own";
}

}  // namespace
