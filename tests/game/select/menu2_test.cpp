/*
 * Drives the Menu2 component through a small scene whose three buttons call its methods by name.
 * Starting the menu is tested against different contents of levels.xml, and the button tests click
 * at scene positions and look at the scene name, the quit request or the URLs handed to the
 * platform. Whatever a test sets up, such as a stored level or a URL handler, is in place before
 * the scene loads.
 */
#include "game/menu/menu2.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/tween/tweens.h"
#include "game/menu/home_page.h"
#include "game/progress/levels.h"
#include "tests/game/select/select_fixture.h"

namespace {

using game::Levels;
using game::Menu2;

/// The panel menu's three actions on buttons 200 x 100 units, at x -300, 0 and 300.
constexpr const char* kMenuScene = R"({"objects": [
  {"name": "Menu", "components": [{"type": "Menu2", "DeveloperId": "Sweet Works"}]},
  {"name": "Panel", "components": [{"type": "Panel", "size": [1000, 400]}], "children": [
    {"name": "NewGame", "position": [-300, 0], "components": [{"type": "Button", "size": [200, 100],
      "onClick": [{"target": "Menu", "component": "Menu2", "method": "NewGame"}]}]},
    {"name": "Quit", "position": [0, 0], "components": [{"type": "Button", "size": [200, 100],
      "onClick": [{"target": "Menu", "component": "Menu2", "method": "Quit"}]}]},
    {"name": "More", "position": [300, 0], "components": [{"type": "Button", "size": [200, 100],
      "onClick": [{"target": "Menu", "component": "Menu2", "method": "GooglePlay"}]}]}]}]})";

class Menu2Test : public select_testing::SelectFixture {
 protected:
  Menu2& menu() { return *object("Menu").getComponent<Menu2>(); }
  // Writes the progress file as the game would find it at start. The temporary stream closes at
  // the end of the statement, so the text is on disk before load().
  void store(int level) {
    std::ofstream(dir / "levels.xml") << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<XmlData>\n"
                                         "  <MaxAllowLevel>"
                                      << level << "</MaxAllowLevel>\n  <BestScore>0</BestScore>\n</XmlData>";
  }
  // Returns the whole file, or an empty string when there is none, so a search in it simply fails.
  std::string file() {
    std::ifstream in(dir / "levels.xml");
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
};

TEST_F(Menu2Test, AFreshInstallStoresLevelOne) {
  // A nearly stopped clock, as a pause might leave behind; the menu's start must set it back to 1.
  engine().time().timeScale = 0.001f;
  load(kMenuScene);
  EXPECT_EQ(engine().time().timeScale, 1);
  EXPECT_EQ(menu().maxLevelAtStart(), 1);
  EXPECT_EQ(Levels::MaxAllowLevel(), 1);
  // The level has to reach the file as well as the value in memory.
  EXPECT_NE(file().find("<MaxAllowLevel>1</MaxAllowLevel>"), std::string::npos) << file();
  EXPECT_TRUE(engine().platform().keepScreenOn);
  // front() on an empty list is undefined, so the test stops here if nothing was logged.
  ASSERT_FALSE(logLines().empty());
  EXPECT_EQ(logLines().front(), "MenuScript start");
}

TEST_F(Menu2Test, AStoredLevelOfZeroBecomesOne) {
  store(0);
  load(kMenuScene);
  EXPECT_EQ(menu().maxLevelAtStart(), 1);
  EXPECT_NE(file().find("<MaxAllowLevel>1</MaxAllowLevel>"), std::string::npos) << file();
}

TEST_F(Menu2Test, NewGameStartsLevelOneWhateverTheProgressBehindAFade) {
  // Progress of 12 differs from 1, so "Level1" below cannot come from continuing at the stored
  // level.
  store(12);
  load(kMenuScene);
  EXPECT_EQ(menu().maxLevelAtStart(), 12);
  clickAt(-300, 0);
  // Read before another frame runs, since one frame later the new scene is already there.
  EXPECT_TRUE(engine::Tweens::of(engine()).cameraFade().fading());
  frames(1);
  EXPECT_EQ(engine().sceneName(), "Level1");
}

TEST_F(Menu2Test, QuitAsksTheEngineToQuitAtOnce) {
  load(kMenuScene);
  clickAt(0, 0);
  EXPECT_TRUE(engine().quitRequested());
}

TEST_F(Menu2Test, TheStoreButtonOpensTheDeveloperPage) {
  std::vector<std::string> opened;
  // The handler only records the address, so no browser opens.
  engine().platform().openUrl = [&](const std::string& url) { opened.push_back(url); };
  engine().platform().android = true;
  load(kMenuScene);
  clickAt(300, 0);
  // The space in "Sweet Works" has to arrive percent-encoded as %20.
  EXPECT_EQ(opened, std::vector<std::string>{"https://play.google.com/store/apps/dev?id=Sweet%20Works"});
}

TEST_F(Menu2Test, AwayFromAndroidTheStoreButtonOpensTheGamesOwnPage) {
  std::vector<std::string> opened;
  engine().platform().openUrl = [&](const std::string& url) { opened.push_back(url); };
  load(kMenuScene);
  clickAt(300, 0);
  EXPECT_EQ(opened, std::vector<std::string>{game::homePage()});
  // rfind() with position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(std::string(game::homePage()).rfind("https://", 0), 0u) << game::homePage();
}

TEST_F(Menu2Test, TheStoreButtonWithNoUrlHandlerDoesNothing) {
  // With no handler there is nothing to call; the click must pass without an error and leave the
  // scene as it was.
  engine().platform().openUrl = nullptr;
  load(kMenuScene);
  clickAt(300, 0);
  EXPECT_EQ(engine().sceneName(), "Test");
}

}  // namespace
