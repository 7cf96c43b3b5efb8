// The game's services (the string table, the language, the settings, the level scores) belong
// to the engine they were added to: two games side by side share none of them.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "engine/audio/audio.h"
#include "engine/gui/screen_notice.h"
#include "engine/widgets/label.h"
#include "game/game_setup.h"
#include "tests/support/game_fixture.h"

namespace {

namespace fs = std::filesystem;
using testing_support::GameRun;

constexpr const char* kQuitLabel = R"({"objects": [
  {"name": "Quit", "components": [{"type": "Label", "text": "Quit", "key": "menu.quit"}]}]})";

class GameServicesTest : public ::testing::Test {
 protected:
  GameServicesTest() { game::resetGameStatics(); }

  /// The words a label naming "menu.quit" shows in `run`'s engine.
  static std::string quitShownIn(GameRun& run) {
    run.engine().loadScene("Test", run.runtime().loader().readText(kQuitLabel, "test.json"));
    run.engine().frame(1.0f / 60.0f);
    return run.engine().findByName("Quit")->getComponent<engine::Label>()->text();
  }

  GameRun one;
  GameRun other;  // made last: the current engine, which must not matter to `one`
};

TEST_F(GameServicesTest, AChangeInOneEngineIsNotSeenInTheOther) {
  one.settings().Load();
  other.settings().Load();

  // Settings, and the language they choose: only `one` speaks German and plays quieter.
  one.settings().Change({.musicVolume = 0.3f, .reduceMotion = true, .language = "de"});
  EXPECT_EQ(one.settings().Values().language, "de");
  EXPECT_EQ(other.settings().Values(), game::SettingValues{});
  EXPECT_FALSE(other.settings().ReduceMotion());
  EXPECT_EQ(one.language().Current(), "de");
  EXPECT_EQ(other.language().Current(), "en");
  EXPECT_EQ(one.strings().code(), "de");
  EXPECT_EQ(other.strings().code(), "en");
  EXPECT_EQ(quitShownIn(one), "Beenden");
  EXPECT_EQ(quitShownIn(other), "Quit");
  EXPECT_FLOAT_EQ(one.engine().module<engine::Audio>()->musicVolume(), 0.3f);
  EXPECT_FLOAT_EQ(other.engine().module<engine::Audio>()->musicVolume(), 1);
  EXPECT_TRUE(fs::exists(one.dataDir() + "/settings.json"));
  EXPECT_FALSE(fs::exists(other.dataDir() + "/settings.json"));

  // Level scores: a level finished in `other` is recorded there alone.
  other.scores().RecordLevel(3, 90, 2);
  EXPECT_EQ(other.scores().Of(3), (game::LevelRecord{90, 2}));
  EXPECT_EQ(other.scores().LastStars(), 2);
  EXPECT_EQ(one.scores().Of(3), std::nullopt);
  EXPECT_EQ(one.scores().LastStars(), std::nullopt);
  EXPECT_TRUE(one.scores().Records().empty());
  EXPECT_TRUE(fs::exists(other.dataDir() + "/scores.json"));
  EXPECT_FALSE(fs::exists(one.dataDir() + "/scores.json"));

  // A failed save is `one`'s: its log, its screen and its SaveError, though `other` is the
  // current engine.
  one.engine().platform().persistentDataPath.clear();
  one.scores().RecordLevel(1, 40, 1);
  ASSERT_TRUE(one.scores().SaveError());
  EXPECT_FALSE(other.scores().SaveError());
  EXPECT_EQ(one.engine().log().lines().back(), *one.scores().SaveError());
  const auto* notice = one.engine().module<engine::ScreenNotice>();
  ASSERT_NE(notice, nullptr);
  EXPECT_TRUE(notice->showing());
  EXPECT_EQ(notice->text(),
            "Der Fortschritt konnte nicht gespeichert werden: " + *one.scores().SaveError())
      << "in one's language";
  EXPECT_FALSE(other.engine().module<engine::ScreenNotice>()->showing());
  for (const std::string& line : other.engine().log().lines())
    EXPECT_EQ(line.find("scores.json"), std::string::npos) << line;
}

// A new engine starts from the defaults, whatever another one did before it ended.
TEST_F(GameServicesTest, AFreshEngineHasFreshServices) {
  {
    GameRun earlier;
    earlier.settings().Change({.fullscreen = true, .language = "fr"});
    earlier.scores().RecordLevel(5, 70, 3);
  }
  GameRun fresh;
  EXPECT_EQ(fresh.settings().Values(), game::SettingValues{});
  EXPECT_TRUE(fresh.scores().Records().empty());
  EXPECT_EQ(fresh.language().Current(), "en");
  EXPECT_EQ(fresh.strings().text("menu.quit"), "Quit");
}

}  // namespace
