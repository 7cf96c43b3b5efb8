// The panel menu as the menu scene authors it, driven the way a keyboard, a remote and a mouse
// drive it: one button at a time looks chosen, the tutorial's pages turn with the keys, a way
// back highlights the button that opened the screen, and a locked level answers its press.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/texture.h"
#include "engine/audio/audio.h"
#include "engine/audio/silent_backend.h"
#include "engine/core/object.h"
#include "engine/draw/draw_list.h"
#include "engine/tween/tweens.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/widget_canvas.h"
#include "game/progress/settings.h"
#include "game/select/arrow_detect.h"
#include "game/select/levels_buttons.h"
#include "tests/game/select/select_fixture.h"

namespace {

using engine::Button;
using engine::Key;

class PanelMenuKeysTest : public select_testing::SelectFixture {
 protected:
  void openMenu(int stored = 1) {
    std::ofstream(dir / "levels.xml")
        << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<XmlData>\n  <MaxAllowLevel>" << stored
        << "</MaxAllowLevel>\n  <BestScore>0</BestScore>\n</XmlData>";
    engine().platform().menuVariant = "panel";
    engine().loadScene("Menu", runtime().loader().read("Menu"));
    frames(2);
  }
  /// The object at a scene path ("PanelMenu/MainPanel/Credits"): names repeat across panels.
  engine::Object& at(const std::string& path) {
    engine::Object* o = nullptr;
    std::size_t from = 0;
    while (from <= path.size()) {
      const std::size_t to = std::min(path.find('/', from), path.size());
      const std::string name = path.substr(from, to - from);
      if (!o) {
        for (const auto& candidate : engine().objects())
          if (!candidate->parent() && candidate->name() == name) o = candidate.get();
      } else {
        o = o->findChild(name);
      }
      if (!o) throw std::runtime_error("no object " + path);
      from = to + 1;
    }
    return *o;
  }
  Button& button(const std::string& path) {
    Button* b = at(path).getComponent<Button>();
    if (!b) throw std::runtime_error("no button " + path);
    return *b;
  }
  /// Every active button of the scene that is drawn lit.
  std::vector<std::string> lit() {
    std::vector<std::string> names;
    for (const auto& o : engine().objects())
      if (auto* b = o->getComponent<Button>(); b && o->activeInHierarchy() && b->highlighted())
        names.push_back(o->name());
    return names;
  }
  void pointerMoveTo(float wx, float wy) {
    engine().input().beginFrame();
    engine().input().pointerMove(960 + wx, 540 - wy);
    engine().frame(kFrame);
  }
  [[nodiscard]] bool shows(const std::string& panel) {
    return at("PanelMenu/" + panel).activeInHierarchy();
  }
  engine::SilentBackend& sounds() {
    return dynamic_cast<engine::SilentBackend&>(engine().module<engine::Audio>()->backend());
  }
};

TEST_F(PanelMenuKeysTest, TheLastDeviceUsedOwnsTheOneHighlight) {
  openMenu();
  EXPECT_EQ(lit(), std::vector<std::string>{"NewGame"}) << "the keys lead at first";
  // The mouse comes to rest on "Credits" (the fourth of the column, at the card's middle).
  const engine::Vec3 credits = at("PanelMenu/MainPanel/Credits").transform().position();
  pointerMoveTo(credits.x, credits.y);
  EXPECT_EQ(lit(), std::vector<std::string>{"Credits"});
  tap(Key::DownArrow);
  EXPECT_EQ(lit(), std::vector<std::string>{"Levels"}) << "the keys took it back";
  pointerMoveTo(credits.x, credits.y + 1);
  EXPECT_EQ(lit(), std::vector<std::string>{"Credits"});
}

TEST_F(PanelMenuKeysTest, TheTutorialTurnsWithReturnAndTheArrowsAndTheBackKeyLeaves) {
  openMenu();
  tap(Key::DownArrow);
  tap(Key::DownArrow);
  tap(Key::Return);  // "How to play"
  frames(1);
  ASSERT_TRUE(shows("Tutorial1"));
  EXPECT_EQ(lit(), std::vector<std::string>{"Next"}) << "Return's next step is in sight";
  tap(Key::Return);
  frames(1);
  EXPECT_TRUE(shows("Tutorial2")) << "Return turns the page";
  EXPECT_FALSE(shows("MainPanel"));
  tap(Key::LeftArrow);
  frames(1);
  EXPECT_TRUE(shows("Tutorial1"));
  tap(Key::RightArrow);
  frames(1);
  tap(Key::RightArrow);
  frames(1);
  ASSERT_TRUE(shows("Tutorial3"));
  tap(Key::RightArrow);
  frames(1);
  ASSERT_TRUE(shows("Tutorial4"));
  EXPECT_FALSE(shows("Tutorial3"));
  EXPECT_EQ(lit(), std::vector<std::string>{"Back"}) << "on the last page Return leaves";
  tap(Key::RightArrow);
  frames(1);
  EXPECT_TRUE(shows("Tutorial4")) << "right stops at the last page";
  tap(Key::Escape);
  frames(2);
  ASSERT_TRUE(shows("MainPanel"));
  EXPECT_EQ(engine().sceneName(), "Menu");
  auto* grid = at("PanelMenu/MainPanel").getComponent<game::ArrowDetect>();
  EXPECT_EQ(grid->selectedButton(), &button("PanelMenu/MainPanel/Tutorial"))
      << "the highlight goes back to the button that opened the tutorial";
  EXPECT_EQ(lit(), std::vector<std::string>{"Tutorial"});
}

TEST_F(PanelMenuKeysTest, AWayBackSelectsTheButtonThatOpenedTheScreen) {
  openMenu(30);
  tap(Key::DownArrow);
  tap(Key::Return);  // "Levels"
  frames(1);
  ASSERT_TRUE(shows("LevelsPage1"));
  at("PanelMenu/LevelsPage1/Next").sendMessage(Button::kClickMessage);
  frames(1);
  ASSERT_TRUE(shows("LevelsPage2"));
  tap(Key::Backspace);  // the page's "Menu"
  frames(2);
  ASSERT_TRUE(shows("MainPanel"));
  EXPECT_EQ(lit(), std::vector<std::string>{"Levels"});
}

// Settings, then "Play it your way" beside "Controls": a row's press is in effect at once, the
// way to the other page keeps the highlight on itself, and the back key steps back to the
// settings (the menu is not started afresh) with the highlight on the button that opened them.
TEST_F(PanelMenuKeysTest, PlayItYourWayIsReachedByKeysAndItsBackKeyStepsBackToTheSettings) {
  openMenu();
  for (int i = 0; i < 4; ++i) tap(Key::DownArrow);
  tap(Key::Return);  // "Settings"
  frames(1);
  ASSERT_TRUE(shows("Settings"));
  for (int i = 0; i < 4; ++i) tap(Key::DownArrow);
  tap(Key::RightArrow);
  EXPECT_EQ(lit(), std::vector<std::string>{"PlayOptions"});
  tap(Key::Return);
  frames(1);
  ASSERT_TRUE(shows("PlayOptions1"));
  EXPECT_FALSE(shows("Settings"));
  EXPECT_EQ(lit(), std::vector<std::string>{"SwitchPrev"});
  tap(Key::Return);
  frames(1);
  EXPECT_EQ(game::Settings::of(engine()).Values().play.switchMode, game::SwitchMode::two)
      << "back from off goes round to two switches";
  for (int i = 0; i < 6; ++i) tap(Key::DownArrow);
  EXPECT_EQ(lit(), std::vector<std::string>{"Turn"});
  tap(Key::Return);
  frames(1);
  ASSERT_TRUE(shows("PlayOptions2"));
  EXPECT_EQ(lit(), std::vector<std::string>{"Turn"});
  tap(Key::UpArrow);
  tap(Key::RightArrow);
  EXPECT_EQ(lit(), std::vector<std::string>{"TextSizeUp"});
  tap(Key::Return);
  frames(1);
  EXPECT_EQ(game::Settings::of(engine()).Values().play.textSize, 110);
  const engine::Object* settingsPanel = &at("PanelMenu/Settings");
  tap(Key::Escape);
  frames(2);
  EXPECT_EQ(engine().sceneName(), "Menu");
  EXPECT_EQ(&at("PanelMenu/Settings"), settingsPanel) << "the same scene: no fresh start";
  ASSERT_TRUE(shows("Settings"));
  EXPECT_FALSE(shows("PlayOptions2"));
  EXPECT_EQ(lit(), std::vector<std::string>{"PlayOptions"});
  // Return opens them again, on the first page.
  tap(Key::Return);
  frames(1);
  EXPECT_TRUE(shows("PlayOptions1"));
}

TEST_F(PanelMenuKeysTest, ALockedTileShakesAndSoundsAndOpensNothing) {
  openMenu(1);
  at("PanelMenu/MainPanel").setActive(false);
  at("PanelMenu/LevelsPage1").setActive(true);
  frames(2);
  tap(Key::RightArrow);  // level 2, locked
  auto* grid = at("PanelMenu/LevelsPage1").getComponent<game::LevelsButtons>();
  Button* two = grid->selectedButton();
  ASSERT_NE(two, nullptr);
  engine::Object& tile = two->object();
  const engine::Vec3 rest = tile.transform().position();
  // The focus frame is drawn over the tile's lock veil, so it reads on a locked tile.
  const auto& drawn = engine().module<engine::WidgetCanvas>()->drawList().commands;
  const auto named = [&](const char* name) {
    return std::find_if(drawn.begin(), drawn.end(), [&](const engine::DrawCommand& c) {
      return c.texture && c.texture->name() == name;
    });
  };
  ASSERT_NE(named("level_button_focus"), drawn.end());
  EXPECT_GT(named("level_button_focus") - drawn.begin(),
            named("level_button_lock") - drawn.begin());

  sounds().clearPlayed();
  tap(Key::Return);
  frames(3);
  EXPECT_EQ(engine().sceneName(), "Menu") << "a locked level opens nothing";
  EXPECT_TRUE(engine::Tweens::of(engine()).isTweening(tile));
  const auto& played = sounds().played();
  EXPECT_TRUE(
      std::any_of(played.begin(), played.end(), [](const auto& r) { return r.clip == "locked"; }));
  runFor(1);
  frames(1);
  EXPECT_EQ(engine().sceneName(), "Menu");
  EXPECT_EQ(tile.transform().position().x, rest.x) << "the shake ends where the tile stood";
  EXPECT_EQ(tile.transform().position().y, rest.y);
}

// The statistics sit under the seven main buttons: the arrows reach them, Return opens the
// panel with the stored totals, and the back key steps back with the highlight on them.
TEST_F(PanelMenuKeysTest, TheStatisticsAreReachedByKeysAndTheBackKeyStepsBack) {
  std::ofstream(dir / "stats.json")
      << R"({"version": 1, "levelsWon": 12, "sweetsCaught": 340, "secondsPlayed": 7500})";
  openMenu();
  for (int i = 0; i < 7; ++i) tap(Key::DownArrow);
  EXPECT_EQ(lit(), std::vector<std::string>{"Statistics"});
  tap(Key::DownArrow);
  EXPECT_EQ(lit(), std::vector<std::string>{"Daily"}) << "the daily level is the next one down";
  tap(Key::UpArrow);
  tap(Key::Return);
  frames(1);
  ASSERT_TRUE(shows("Statistics"));
  EXPECT_FALSE(shows("MainPanel"));
  const auto value = [&](const char* row) {
    return at(std::string("PanelMenu/Statistics/") + row).getComponent<engine::Label>()->text();
  };
  EXPECT_EQ(value("LevelsWonValue"), "12");
  EXPECT_EQ(value("SweetsValue"), "340");
  EXPECT_EQ(value("TimePlayedValue"), "2 h 05 min");
  EXPECT_EQ(value("BestStreakValue"), "0");
  EXPECT_EQ(lit(), std::vector<std::string>{"Back"});
  tap(Key::Escape);
  frames(2);
  ASSERT_TRUE(shows("MainPanel"));
  EXPECT_EQ(engine().sceneName(), "Menu");
  EXPECT_EQ(lit(), std::vector<std::string>{"Statistics"});
}

}  // namespace
