/*
 * Checks what follows when a level's clock runs out: the panel shown, the progress stored and the
 * scene the buttons lead to. A test writes levels.xml with store(), loads a small scene, which
 * reads that file at its start, and then timeOut() drives the clock to zero, upon which the
 * manager picks a panel and saves. The order matters, because the load also brings in the stored
 * best score and would replace one set earlier. Score, Levels and the pause button keep static
 * state that outlives a scene.
 */
#include "game/progress/gui_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/input/input.h"
#include "engine/widgets/label.h"
#include "game/overlay/gui_pause_button.h"
#include "game/play/score.h"
#include "game/progress/levels.h"
#include "tests/support/game_fixture.h"

namespace {

using game::GuiManager;
using game::Levels;
using game::Score;

/// A level with only its outcome: the manager and the two panels, each with a "Score" label and
/// buttons bound to the manager. The buttons are 200 x 100 widget units.
std::string outcomeScene(int target = 50) {
  auto panel = [](const char* name, float x) {
    return std::string(R"({"name": ")") + name + R"(", "active": false,
      "components": [{"type": "Panel", "size": [900, 640]}],
      "children": [
        {"name": "Score", "components": [{"type": "Label", "text": "-", "size": [400, 120]}]},
        {"name": "Repeat", "position": [)" + std::to_string(x) + R"(, -200],
         "components": [{"type": "Button", "size": [200, 100],
           "onClick": [{"target": "Manager", "component": "GuiManager", "method": "OnRepeat"}]}]},
        {"name": "Next", "position": [0, -200],
         "components": [{"type": "Button", "size": [200, 100],
           "onClick": [{"target": "Manager", "component": "GuiManager", "method": "OnNext"}]}]},
        {"name": "Home", "position": [300, -200],
         "components": [{"type": "Button", "size": [200, 100],
           "onClick": [{"target": "Manager", "component": "GuiManager", "method": "OnHome"}]}]}]})";
  };
  (void)target;
  // WinPanel and LostPanel are fields that name scene objects, so the names given to panel() have
  // to match them; the onClick targets likewise need the object to be called Manager.
  return R"({"objects": [
    {"name": "Manager", "components": [{"type": "GuiManager", "WinPanel": "WinPanel", "LostPanel": "LostPanel"}]},
    {"name": "Block", "tag": "Candy", "components": [{"type": "Cube"}]},)" +
         panel("WinPanel", -300) + "," + panel("LostPanel", -300) + "]}";
}

// Gives each test a data folder of its own, with helpers that write and read levels.xml there
// without going through Levels, so that a fault in its reader or writer cannot hide itself.
class GuiManagerTest : public testing_support::GameFixture {
 protected:
  GuiManagerTest() {
    // The process id and the test's name together keep the folder apart from those of tests
    // running at the same time in other processes.
    dir = std::filesystem::temp_directory_path() / ("candybeam-gm-" + std::to_string(::getpid()) + "-" +
                                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    engine().platform().persistentDataPath = dir.string();
    // Static progress survives from one test to the next in the same process.
    Levels::resetStatics();
  }
  ~GuiManagerTest() override { std::filesystem::remove_all(dir); }

  void store(int level, int best) {
    std::ofstream(dir / "levels.xml") << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<XmlData>\n  <MaxAllowLevel>"
                                      << level << "</MaxAllowLevel>\n  <BestScore>" << best
                                      << "</BestScore>\n</XmlData>";
  }
  std::string file() {
    std::ifstream in(dir / "levels.xml");
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // Matches the value with both its tags, so that 8 is not found inside 18.
  bool fileHolds(int level, int best) {
    const std::string f = file();
    return f.find("<MaxAllowLevel>" + std::to_string(level) + "</MaxAllowLevel>") != std::string::npos &&
           f.find("<BestScore>" + std::to_string(best) + "</BestScore>") != std::string::npos;
  }
  GuiManager& manager() { return *object("Manager").getComponent<GuiManager>(); }
  std::string scoreLabel(const char* panel) {
    return object(panel).findChild("Score")->getComponent<engine::Label>()->text();
  }
  // Points and target go in before the clock moves, since the outcome is settled inside the
  // AddTime call: it takes Time from 1 to 0, and callers look at the panels without running a
  // frame.
  void timeOut(int points, int target = 50) {
    Score::PointsMinInLevel = target;
    Score::Points = points;
    Score::Time = 1;
    Score::AddTime(-1);
  }
  /// Presses and releases the pointer on a widget position (widget units, origin at the centre).
  void clickAt(float wx, float wy) {
    // Widget y grows upwards and screen y downwards, hence the minus: Home at (300, -200) is
    // pressed at pixel (1260, 740).
    const float px = 960 + wx, py = 540 - wy;  // a 1920x1080 screen: one unit per pixel
    engine().input().beginFrame();
    engine().input().pointerDown(px, py);
    engine().frame(kFrame);
    engine().input().beginFrame();
    engine().input().pointerUp(px, py);
    engine().frame(kFrame);
    frames(1);
  }
  std::filesystem::path dir;
};

TEST_F(GuiManagerTest, WorksOutTheNextLevelAndLogsItsName) {
  store(3, 0);
  loadAs("Level7", outcomeScene());
  EXPECT_EQ(manager().nextLevelNumber(), 8);
  EXPECT_EQ(manager().nextLevelName(), "Level8");
  ASSERT_FALSE(logLines().empty());
  EXPECT_EQ(logLines().back(), "Level8");
  EXPECT_EQ(Levels::MaxAllowLevel(), 3) << "the start loads the progress";
}

TEST_F(GuiManagerTest, LevelNumbersFromSceneNames) {
  EXPECT_EQ(GuiManager::levelNumber("Level7"), 7);
  EXPECT_EQ(GuiManager::levelNumber("Level07"), 7) << "leading zeros are not kept";
  EXPECT_EQ(GuiManager::levelNumber("Level45"), 45);
  EXPECT_EQ(GuiManager::levelNumber("LevelLevel3"), 3) << "every \"Level\" goes";
  // What is left after removing "Level" has to be a number: Menu and level3 keep their letters, as
  // the match is case-sensitive, and a bare Level leaves nothing.
  EXPECT_THROW((void)GuiManager::levelNumber("Menu"), std::runtime_error);
  EXPECT_THROW((void)GuiManager::levelNumber("level3"), std::runtime_error);
  EXPECT_THROW((void)GuiManager::levelNumber("Level"), std::runtime_error);
}

TEST_F(GuiManagerTest, AWinAtExactlyTheTargetShowsTheWinPanelAndUnlocks) {
  store(7, 0);
  loadAs("Level7", outcomeScene());
  timeOut(50);
  EXPECT_TRUE(object("WinPanel").activeSelf());
  EXPECT_FALSE(object("LostPanel").activeSelf());
  EXPECT_EQ(scoreLabel("WinPanel"), "50");
  EXPECT_EQ(Levels::MaxAllowLevel(), 8);
  // The best score stays 0 after 50 points because timeOut() sets Points directly; the manager
  // stores Score::BestScore and not the points of the level.
  EXPECT_TRUE(fileHolds(8, 0)) << file();
}

TEST_F(GuiManagerTest, EitherPanelLeavesTheLevelsPauseMenuAndMuteButtonsShowing) {
  // With the target at 50 the first pass is a win and the second a loss. The file is stored afresh
  // in each pass, since the win raised its level to 8.
  for (const int points : {50, 20}) {
    store(7, 0);
    loadAs("Level7", outcomeScene());
    game::GuiPauseButton::IsShowing = true;  // as after the loading screen
    timeOut(points);
    EXPECT_TRUE(game::GuiPauseButton::IsShowing) << points << " points";
  }
}

TEST_F(GuiManagerTest, AWinNeverLowersTheStoredLevelButRewritesTheBestScore) {
  store(12, 30);
  loadAs("Level7", outcomeScene());
  Score::BestScore = 90;
  timeOut(90);
  EXPECT_EQ(Levels::MaxAllowLevel(), 12);
  EXPECT_TRUE(fileHolds(12, 90)) << file();
}

TEST_F(GuiManagerTest, ALossStoresNothingAndShowsThePoints) {
  store(7, 100);
  loadAs("Level7", outcomeScene());
  const std::string before = file();
  timeOut(20);
  EXPECT_TRUE(object("LostPanel").activeSelf());
  EXPECT_FALSE(object("WinPanel").activeSelf());
  EXPECT_EQ(scoreLabel("LostPanel"), "20");
  EXPECT_EQ(file(), before);
  EXPECT_EQ(Levels::MaxAllowLevel(), 7);
}

TEST_F(GuiManagerTest, ALostLevelKeepsANewBestScore) {
  store(7, 80);
  loadAs("Level7", outcomeScene());
  Score::BestScore = 120;  // reached during this level
  // Against a target of 200 the 40 points lose, though the best score still beats the stored 80.
  timeOut(40, 200);
  EXPECT_TRUE(fileHolds(7, 120)) << "stored with the level unchanged: " << file();
  // The next start of the level loads it back instead of losing it.
  loadAs("Level7", outcomeScene());
  EXPECT_EQ(Score::BestScore, 120);
}

TEST_F(GuiManagerTest, ASecondTimeOutShowsThePanelAgainAndSavesAgain) {
  store(7, 0);
  loadAs("Level7", outcomeScene());
  timeOut(60);
  object("WinPanel").setActive(false);
  // With the file gone, finding it again proves a second save. The level is 8 and not 9, as it
  // comes from the scene's number and not from the stored one.
  std::filesystem::remove(dir / "levels.xml");
  Score::AddTime(0);  // the clock stays at zero: the event comes again
  EXPECT_TRUE(object("WinPanel").activeSelf());
  EXPECT_TRUE(fileHolds(8, 0)) << file();
}

TEST_F(GuiManagerTest, PanelButtonsRepeatGoOnAndGoHome) {
  store(7, 0);
  loadAs("Level1", outcomeScene());
  timeOut(60);
  frames(1);
  clickAt(0, -200);  // Next
  EXPECT_EQ(engine().sceneName(), "Level2");

  // Level2 has a real scene file only once it is written: come back with the buttons we have.
  loadAs("Level1", outcomeScene());
  // 10 points lose, so this click lands on the lost panel's button, where the one above used the
  // win panel's.
  timeOut(10);
  frames(1);
  clickAt(300, -200);  // Home
  EXPECT_EQ(engine().sceneName(), "Menu");
}

TEST_F(GuiManagerTest, RepeatReloadsByIndex) {
  store(1, 0);
  engine().loadScene("Level1");  // the real first level, through the scene list
  frames(1);
  ASSERT_EQ(engine().sceneName(), "Level1");
  // The real scene keeps its manager on an object called Outcome, which manager() does not look
  // for.
  auto* gm = engine().findByName("Outcome");
  ASSERT_NE(gm, nullptr);
  gm->getComponent<GuiManager>()->OnRepeat();
  frames(1);
  EXPECT_EQ(engine().sceneName(), "Level1");
  EXPECT_EQ(engine().sceneIndex(), 1);
}

TEST_F(GuiManagerTest, AfterTheLastLevelNextGoesHome) {
  store(45, 0);
  loadAs("Level45", outcomeScene());
  timeOut(60);
  EXPECT_EQ(Levels::MaxAllowLevel(), 46) << "the stored level is the number after the last";
  manager().OnNext();
  frames(1);
  EXPECT_EQ(engine().sceneName(), "Menu");
}

}  // namespace
