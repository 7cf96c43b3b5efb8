// From the main menu into the first level and back again, for both menus, through the built game.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>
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
  nlohmann::json run(std::vector<std::string> args, const std::string& script, long frames,
                     const std::vector<testing_support::EnvChange>& env = {}) {
    const std::string input = dir + "/input.txt";
    writeFile(input, script);
    const std::string report = dir + "/report.json";
    args.insert(args.end(), {"--headless", "--frames", std::to_string(frames), "--input", input,
                             "--report", report, "--data-dir", dir});
    last = runGame(args, env);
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
      "500 pointer-down " +
      std::string(kLevelMenuButton) + "\n501 pointer-up " + kLevelMenuButton + "\n";
  auto j = run({"--menu", "touch"}, script, 300);
  EXPECT_EQ(j["scene"], "Level1");
  EXPECT_FLOAT_EQ(j["timeScale"].get<float>(), 1.0f) << "a level starts unpaused";
  j = run({"--menu", "touch"}, script, 560);
  EXPECT_EQ(j["scene"], "Menu");
  EXPECT_EQ(j["maxAllowLevel"], 1);
}

// Music by scene: the menu's song, then the first world's from the first level on, and back
// to the menu's. A headless run opens no sound device even when one is there: the disk driver
// would write this file as soon as a device opened.
TEST_F(MenuFlow, EachSceneChoosesItsSongAndHeadlessOpensNoDevice) {
  const std::string script =
      "150 pointer-down 1400 372\n151 pointer-up 1400 372\n"
      "500 pointer-down " +
      std::string(kLevelMenuButton) + "\n501 pointer-up " + kLevelMenuButton + "\n";
  const std::string disk = dir + "/played.raw";
  const auto j = run({"--menu", "touch"}, script, 560,
                     {{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", disk}});
  EXPECT_EQ(j["scene"], "Menu");
  EXPECT_EQ(j["music"], nlohmann::json({"music_menu", "music_world1", "music_menu"}));
  EXPECT_TRUE(readFile(disk).empty() && !std::ifstream(disk)) << "a device was opened";
}

// The touch menu by keys: the first arrow highlights new game, the next one the levels button;
// Return opens page 1, whose first button then holds the highlight.
struct KeysCase {
  const char* name;
  int storedLevel;
  const char* onThePage;  // key presses on page 1 before the last Return
  const char* scene;
};
void PrintTo(const KeysCase& c, std::ostream* os) { *os << c.name; }

class TouchMenuKeys : public MenuFlow, public ::testing::WithParamInterface<KeysCase> {};

TEST_P(TouchMenuKeys, ArrowsAndReturnStartALevelFromThePage) {
  const KeysCase& c = GetParam();
  writeFile(dir + "/levels.xml",
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<XmlData>\n  <MaxAllowLevel>" +
                std::to_string(c.storedLevel) +
                "</MaxAllowLevel>\n  <BestScore>0</BestScore>\n</XmlData>");
  const std::string script =
      std::string(
          "5 key-down down\n6 key-up down\n10 key-down down\n11 key-up down\n"
          "15 key-down return\n16 key-up return\n") +
      c.onThePage + "150 key-down return\n151 key-up return\n";
  const auto j = run({"--menu", "touch"}, script, 200);
  EXPECT_EQ(j["scene"], c.scene);
}

INSTANTIATE_TEST_SUITE_P(MenuFlow, TouchMenuKeys,
                         ::testing::Values(KeysCase{"FirstLevel", 1, "", "Level1"},
                                           // Right twice along the top row, with the d-pad.
                                           KeysCase{"ThirdLevel", 3,
                                                    "100 pad-down dpright\n101 pad-up dpright\n"
                                                    "110 pad-down dpright\n111 pad-up dpright\n",
                                                    "Level3"}),
                         [](const auto& p) { return std::string(p.param.name); });

// The touch menu's back keys: each screen is opened by the pointer and left by a key; then a
// click where the main panel's new-game button stands starts level 1 only if the main panel is
// back (on every other screen that spot is a locked level, a picture or nothing).
struct BackCase {
  const char* name;
  const char* script;
};
void PrintTo(const BackCase& c, std::ostream* os) { *os << c.name; }

class TouchMenuBackKeys : public MenuFlow, public ::testing::WithParamInterface<BackCase> {};

TEST_P(TouchMenuBackKeys, ReturnToTheMainScreen) {
  const std::string script =
      std::string(GetParam().script) + "400 pointer-down 1400 372\n401 pointer-up 1400 372\n";
  const auto j = run({"--menu", "touch"}, script, 460);
  EXPECT_EQ(j["scene"], "Level1");
}

INSTANTIATE_TEST_SUITE_P(
    MenuFlow, TouchMenuBackKeys,
    ::testing::Values(BackCase{"CreditsEscape",
                               "10 pointer-down 1400 787\n11 pointer-up 1400 787\n"
                               "100 key-down escape\n101 key-up escape\n"},
                      BackCase{"TutorialBackspace",
                               "10 pointer-down 1400 649\n11 pointer-up 1400 649\n"
                               "100 key-down backspace\n101 key-up backspace\n"},
                      BackCase{"LevelPagePadB",
                               "10 pointer-down 1400 511\n11 pointer-up 1400 511\n"
                               "100 pad-down b\n101 pad-up b\n"},
                      // Page 2 goes back to page 1, and page 1 to the main screen.
                      BackCase{"SecondPageRemoteBackTwice",
                               "10 pointer-down 1400 511\n11 pointer-up 1400 511\n"
                               "100 pointer-down 980 980\n101 pointer-up 980 980\n"
                               "200 key-down ac back\n201 key-up ac back\n"
                               "300 pad-down back\n301 pad-up back\n"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(MenuFlow, TouchMenuMainScreenIgnoresTheBackKeys) {
  const auto j = run({"--menu", "touch"},
                     "10 key-down escape\n11 key-up escape\n20 pad-down b\n21 pad-up b\n", 120);
  EXPECT_EQ(j["scene"], "Menu");
  EXPECT_EQ(j["frame"], 120) << "the game went on";
}

TEST_F(MenuFlow, PanelMenuSubmitStartsTheGameAndTheRemotesBackKeyReturns) {
  // "Submit" on the highlighted first button (new game); on a TV the back key during play.
  const std::string script =
      "5 key-down return\n6 key-up return\n700 pad-down back\n701 pad-up back\n";
  auto j = run({"--tv"}, script, 300);
  EXPECT_EQ(j["scene"], "Level1");
  j = run({"--tv"}, script, 760);
  EXPECT_EQ(j["scene"], "Menu");
  EXPECT_NE(last.out.find("MenuScript start"), std::string::npos) << "back in the panel menu";
}

// The panel menu's tutorial and credits, by keys and remote and by the pointer: forward a page,
// back a page, out to the main panel, whose "New game" then starts level 1. Each navigated
// group logs its number of buttons the first time it shows: the main panel 10, the credits 1
// (the tutorial's pages turn with keys of their own and log nothing). The pointer leaves by the
// page's "Menu" button, the tutorial's back key by the same button, which puts the highlight
// back on "How to play"; the credits' back key loads the menu scene afresh, whose main panel
// then logs its 10 again.
struct PanelPagesCase {
  const char* name;
  const char* script;
  const char* panels;  // the button counts logged, in order of first showing
};
void PrintTo(const PanelPagesCase& c, std::ostream* os) { *os << c.name; }

class PanelMenuPages : public MenuFlow, public ::testing::WithParamInterface<PanelPagesCase> {};

TEST_P(PanelMenuPages, TurnAndLeaveToTheMainPanel) {
  const auto j = run({"--menu", "panel"}, GetParam().script, 400);
  EXPECT_EQ(j["scene"], "Level1");
  std::string panels;
  std::istringstream out(last.out);
  for (std::string line; std::getline(out, line);)
    if (!line.empty() && line.size() <= 2 &&
        std::all_of(line.begin(), line.end(), [](unsigned char ch) { return std::isdigit(ch); }))
      panels += line + " ";
  EXPECT_EQ(panels, GetParam().panels);
}

INSTANTIATE_TEST_SUITE_P(
    MenuFlow, PanelMenuPages,
    ::testing::Values(
        // Down twice to "How to play" and OK; OK turns to the second page, left back to the
        // first, right on to the second; the pad's back leaves with "How to play" lit; up twice
        // to "New game" and OK.
        PanelPagesCase{"TutorialByKeys",
                       "5 key-down down\n6 key-up down\n10 key-down down\n11 key-up down\n"
                       "15 key-down return\n16 key-up return\n"
                       "40 key-down return\n41 key-up return\n"
                       "70 key-down left\n71 key-up left\n80 key-down right\n81 key-up right\n"
                       "110 pad-down back\n111 pad-up back\n"
                       "130 key-down up\n131 key-up up\n140 key-down up\n141 key-up up\n"
                       "150 key-down return\n151 key-up return\n",
                       "10 "},
        // The pointer on "How to play", ">", "<", "Menu", "New game".
        PanelPagesCase{"TutorialByPointer",
                       "10 pointer-down 960 448\n11 pointer-up 960 448\n"
                       "40 pointer-down 1180 940\n41 pointer-up 1180 940\n"
                       "70 pointer-down 740 940\n71 pointer-up 740 940\n"
                       "100 pointer-down 400 940\n101 pointer-up 400 940\n"
                       "130 pointer-down 960 292\n131 pointer-up 960 292\n",
                       "10 "},
        // Down three times to "Credits", OK, Escape, OK on "New game".
        PanelPagesCase{
            "CreditsByKeys",
            "5 key-down down\n6 key-up down\n10 key-down down\n11 key-up down\n"
            "15 key-down down\n16 key-up down\n20 key-down return\n21 key-up return\n"
            "50 key-down escape\n51 key-up escape\n80 key-down return\n81 key-up return\n",
            "10 1 10 "}),
    [](const auto& p) { return std::string(p.param.name); });

// The back keys on the panel menu's other screens load the menu scene afresh, on its main
// screen; Return at 180 then starts level 1 from "New game". On the controls a back key that
// comes while a slot listens for its key only ends the listening (the game never sees it): the
// screen stays, and the Return listens again.
struct ScreenBack {
  const char* name;
  std::string script;  // to the screen and the back key, all before frame 180
  int menuStarts;      // how often the menu scene started
  const char* scene;
};
void PrintTo(const ScreenBack& c, std::ostream* os) { *os << c.name; }

class PanelMenuScreenBack : public MenuFlow, public ::testing::WithParamInterface<ScreenBack> {};

TEST_P(PanelMenuScreenBack, LoadsTheMenuAfresh) {
  const ScreenBack& c = GetParam();
  const auto j =
      run({"--menu", "panel"}, c.script + "180 key-down return\n181 key-up return\n", 200);
  EXPECT_EQ(j["scene"], c.scene);
  int starts = 0;
  for (std::size_t at = last.out.find("MenuScript start"); at != std::string::npos;
       at = last.out.find("MenuScript start", at + 1))
    ++starts;
  EXPECT_EQ(starts, c.menuStarts) << last.out;
}

// Down four times and Return: the settings; there down four times to "Controls" and Return;
// there Return listens for fire's keyboard key.
const std::string kToSettings =
    "30 key-down down\n31 key-up down\n40 key-down down\n41 key-up down\n"
    "50 key-down down\n51 key-up down\n60 key-down down\n61 key-up down\n"
    "70 key-down return\n71 key-up return\n";
const std::string kToControls = kToSettings +
                                "100 key-down down\n101 key-up down\n106 key-down down\n"
                                "107 key-up down\n112 key-down down\n113 key-up down\n"
                                "118 key-down down\n119 key-up down\n"
                                "130 key-down return\n131 key-up return\n";
const std::string kListen = "150 key-down return\n151 key-up return\n";

INSTANTIATE_TEST_SUITE_P(
    MenuFlow, PanelMenuScreenBack,
    ::testing::Values(
        ScreenBack{"SettingsBackspace",
                   kToSettings + "100 key-down backspace\n101 key-up backspace\n", 2, "Level1"},
        ScreenBack{"ControlsRemoteBack", kToControls + "160 key-down ac back\n161 key-up ac back\n",
                   2, "Level1"},
        ScreenBack{"ControlsEscapeWhileListening",
                   kToControls + kListen + "160 key-down escape\n161 key-up escape\n", 1, "Menu"},
        ScreenBack{"ControlsPadBackWhileListening",
                   kToControls + kListen + "160 pad-down back\n161 pad-up back\n", 1, "Menu"},
        // B is no key for the keyboard's slot: refused, and no way back either.
        ScreenBack{"ControlsPadBWhileListening",
                   kToControls + kListen + "160 pad-down b\n161 pad-up b\n", 1, "Menu"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(MenuFlow, PanelMenuLevelGridStartsAnUnlockedLevel) {
  writeFile(
      dir + "/levels.xml",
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
      "30 key-down backspace\n31 key-up backspace\n"  // back on the main panel, "Levels" lit
      "50 key-down return\n51 key-up return\n"
      "70 key-down return\n71 key-up return\n";
  auto j = run({"--menu", "panel"}, script, 65);
  EXPECT_EQ(j["scene"], "Menu");
  j = run({"--menu", "panel"}, script, 90);
  EXPECT_EQ(j["scene"], "Level1") << "the page shows and takes a press of its own";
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

// On screens of other shapes a click lands on what is drawn there. The touch menu is stretched
// over the whole screen: a reference point (x, y) is drawn at (x * W / 1920, y * H / 1080). The
// panel menu's widgets keep to their letterboxed area: at 800x600 it is 800x500 from y 50, at
// 640x900 640x400 from y 250.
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
        ShapeClick{"touch_new_game_4_3", "800x600", "touch", {"583 207"}, "Level1"},
        ShapeClick{"touch_new_game_portrait", "640x900", "touch", {"467 311"}, "Level1"},
        ShapeClick{"touch_new_game_double_wide", "3840x1080", "touch", {"2800 373"}, "Level1"},
        // Its levels button (1400, 519), then level 3 on the first page (1250, 400).
        ShapeClick{"touch_level_4_3", "800x600", "touch", {"583 288", "521 222"}, "Level3"},
        ShapeClick{"touch_level_portrait", "640x900", "touch", {"467 432", "417 333"}, "Level3"},
        ShapeClick{
            "touch_level_double_wide", "3840x1080", "touch", {"2800 519", "2500 400"}, "Level3"},
        // The panel menu's "New game" (widget 0, 290).
        ShapeClick{"panel_new_game_4_3", "800x600", "panel", {"400 172"}, "Level1"},
        ShapeClick{"panel_new_game_portrait", "640x900", "panel", {"320 347"}, "Level1"},
        // Where the new-game button would be unstretched (reference 700, 373): nothing there.
        ShapeClick{"touch_unstretched_place", "3840x1080", "touch", {"1400 373"}, "Menu"}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace

// The touch menu's settings by keys: the arrows reach the gear beside the main panel, and on
// the settings screen each press changes the stored file at once; Escape leaves.
TEST_F(MenuFlow, TouchMenuSettingsByKeysChangeTheStoredFile) {
  const std::string script =
      "5 key-down down\n6 key-up down\n8 key-down right\n9 key-up right\n"    // new game, my levels
      "10 key-down down\n11 key-up down\n12 key-down down\n13 key-up down\n"  // daily, statistics
      "14 key-down down\n15 key-up down\n"                                    // gear
      "17 key-down return\n18 key-up return\n"
      "250 key-down return\n251 key-up return\n"  // effects −
      "260 key-down down\n261 key-up down\n"      // music −, twice
      "270 key-down return\n271 key-up return\n280 key-down return\n281 key-up return\n"
      "290 key-down down\n291 key-up down\n"  // fullscreen on
      "300 key-down return\n301 key-up return\n"
      "310 key-down escape\n311 key-up escape\n";
  const auto j = run({"--menu", "touch"}, script, 420);
  const nlohmann::json expected = {
      {"effectsVolume", 0.9}, {"musicVolume", 0.8}, {"fullscreen", true}, {"reduceMotion", false}};
  EXPECT_EQ(j["settings"], expected);
  auto stored = nlohmann::json::parse(readFile(dir + "/settings.json"));
  EXPECT_EQ(stored["version"], 1);
  stored.erase("version");
  EXPECT_EQ(stored, expected);
  EXPECT_EQ(j["volume"], 1.0) << "the listener's volume is not a setting";
}

// The panel menu's "Settings" panel by keys: down to it on the main panel, then each press on
// the panel changes the stored file; the back key leaves.
TEST_F(MenuFlow, PanelMenuSettingsByKeysChangeTheStoredFile) {
  const std::string script =
      "30 key-down down\n31 key-up down\n40 key-down down\n41 key-up down\n"
      "50 key-down down\n51 key-up down\n60 key-down down\n61 key-up down\n"  // Settings
      "70 key-down return\n71 key-up return\n"
      "100 key-down return\n101 key-up return\n"                                      // effects −
      "110 key-down down\n111 key-up down\n120 key-down return\n121 key-up return\n"  // music −
      "130 key-down down\n131 key-up down\n140 key-down right\n141 key-up right\n"  // reduce motion
      "150 key-down return\n151 key-up return\n"
      "160 key-down escape\n161 key-up escape\n";
  const auto j = run({"--menu", "panel"}, script, 200);
  const nlohmann::json expected = {
      {"effectsVolume", 0.9}, {"musicVolume", 0.9}, {"fullscreen", false}, {"reduceMotion", true}};
  EXPECT_EQ(j["settings"], expected);
  auto stored = nlohmann::json::parse(readFile(dir + "/settings.json"));
  stored.erase("version");
  EXPECT_EQ(stored, expected);
}

// A settings change that cannot be stored (its lock file is a folder here) is reported as the
// progress files' failures are: in the report, in the log and on the screen; it stays in effect.
TEST_F(MenuFlow, ASettingsChangeThatCannotBeStoredIsReported) {
  std::filesystem::create_directory(dir + "/settings.json.lock");
  const std::string script =
      "30 key-down down\n31 key-up down\n40 key-down down\n41 key-up down\n"
      "50 key-down down\n51 key-up down\n60 key-down down\n61 key-up down\n"  // Settings
      "70 key-down return\n71 key-up return\n"
      "100 key-down return\n101 key-up return\n";  // effects −
  const auto j = run({"--menu", "panel"}, script, 130);
  EXPECT_EQ(j["settings"]["effectsVolume"], 0.9);
  ASSERT_TRUE(j["saveError"].is_string()) << j.dump();
  const std::string message = j["saveError"];
  EXPECT_EQ(message.rfind(dir + "/settings.json: cannot open its lock file", 0), 0u) << message;
  EXPECT_NE(last.out.find(message + "\n"), std::string::npos) << last.out;
  EXPECT_FALSE(std::filesystem::exists(dir + "/settings.json"));
}

// The panel menu's language row by keys: the language changes on the screen at once, and the
// stored file holds the player's pick; the report says the same in every language.
TEST_F(MenuFlow, PanelMenuLanguageByKeysSpeaksAtOnceAndIsStored) {
  const std::string toSettings =
      "30 key-down down\n31 key-up down\n40 key-down down\n41 key-up down\n"
      "50 key-down down\n51 key-up down\n60 key-down down\n61 key-up down\n"  // Settings
      "70 key-down return\n71 key-up return\n";
  const std::string toLanguage =
      "100 key-down down\n101 key-up down\n110 key-down down\n111 key-up down\n"
      "120 key-down down\n121 key-up down\n130 key-down right\n131 key-up right\n";  // ">"
  const std::string twice =
      "140 key-down return\n141 key-up return\n"   // English
      "150 key-down return\n151 key-up return\n";  // Deutsch
  const auto shot = [&](const std::string& name) {
    return std::vector<std::string>{"--menu",     "panel",        "--size",
                                    "640x360",    "--screenshot", dir + "/" + name + ".png",
                                    "--at-frame", "199"};
  };
  const auto picked = run(shot("picked"), toSettings + toLanguage + twice, 200);
  auto stored = nlohmann::json::parse(readFile(dir + "/settings.json"));
  EXPECT_EQ(stored["language"], "de");

  // The same screen, the highlight on the same button, in a run that asks for German from the
  // start, and in one that stays English (the choice left as it was, "System").
  writeFile(dir + "/settings.json", "{\"version\": 1}");
  const auto asked = run(
      [&] {
        auto a = shot("asked");
        a.insert(a.end(), {"--lang", "de"});
        return a;
      }(),
      toSettings + toLanguage, 200);
  writeFile(dir + "/settings.json", "{\"version\": 1}");
  const auto english = run(shot("english"), toSettings + toLanguage, 200);
  EXPECT_EQ(asked, english) << "a report is never translated";

  const auto picture = [&](const std::string& name) { return readFile(dir + "/" + name + ".png"); };
  EXPECT_NE(picture("asked"), picture("english")) << "--lang de shows German";
  EXPECT_NE(picture("picked"), picture("english")) << "the pick shows German at once";
  EXPECT_EQ(picked["settings"], english["settings"]) << "the report's settings keep their fields";
}

// The touch menu's language row lies straight under the switches: the arrows reach its "<",
// which goes from "System" round to the last language.
TEST_F(MenuFlow, TouchMenuLanguageByKeysIsStored) {
  const std::string script =
      "5 key-down down\n6 key-up down\n8 key-down right\n9 key-up right\n"    // new game, my levels
      "10 key-down down\n11 key-up down\n12 key-down down\n13 key-up down\n"  // daily, statistics
      "14 key-down down\n15 key-up down\n"                                    // gear
      "17 key-down return\n18 key-up return\n"
      "250 key-down down\n251 key-up down\n260 key-down down\n261 key-up down\n"
      "270 key-down down\n271 key-up down\n280 key-down down\n281 key-up down\n"  // language <
      "300 key-down return\n301 key-up return\n";
  (void)run({"--menu", "touch"}, script, 360);
  const auto stored = nlohmann::json::parse(readFile(dir + "/settings.json"));
  EXPECT_EQ(stored["language"], "fr");
}

// A stored language is the window's; a headless run stays English unless --lang asks, so its
// pictures are the same on every machine.
TEST_F(MenuFlow, AHeadlessRunIsEnglishWhateverTheStoredLanguage) {
  const auto shot = [&](const std::string& name, std::vector<std::string> more) {
    std::vector<std::string> args{
        "--menu",     "panel", "--size", "640x360", "--screenshot", dir + "/" + name + ".png",
        "--at-frame", "30"};
    args.insert(args.end(), more.begin(), more.end());
    // The daily level's check, cached in the data folder by the first run, would show on the
    // main panel's daily button as ready in the later ones.
    std::filesystem::remove_all(dir + "/daily");
    (void)run(args, "", 31);
    return readFile(dir + "/" + name + ".png");
  };
  const std::string english = shot("fresh", {});
  writeFile(dir + "/settings.json", R"({"version": 1, "language": "de"})");
  EXPECT_EQ(shot("stored", {}), english);
  EXPECT_NE(shot("asked", {"--lang", "de"}), english);
  EXPECT_EQ(shot("askedEnglish", {"--lang", "en"}), english);
}
