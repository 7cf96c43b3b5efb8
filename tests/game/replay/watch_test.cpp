// "Watch": which kept run a button plays, and the end panel's button, reached with the keys,
// playing back the run just finished in the same engine to the same result.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "engine/core/object.h"
#include "engine/input/input.h"
#include "engine/platform/input_feed.h"
#include "game/autoplay/auto_player.h"
#include "game/game_setup.h"
#include "game/play/score.h"
#include "game/progress/gui_manager.h"
#include "game/replay/replay_director.h"
#include "game/replay/replay_recorder.h"
#include "game/replay/replay_shelf.h"
#include "tests/support/game_fixture.h"

namespace {

namespace fs = std::filesystem;

const fs::path kScenes = fs::path(CANDYBEAM_ASSET_DIR) / "scenes";

game::KeptReplay kept(const char* level, int points, int stars, int timeLeft,
                      const char* recorded) {
  return {fs::path(level) += recorded, level, recorded,
          game::ReplayResult{points, stars, timeLeft, true, false}};
}

TEST(WatchPicks, TheBestRunAndTheNewestWithThePointsOfTheRunJustFinished) {
  using game::ReplayShelf;
  const std::vector<game::KeptReplay> list = {
      kept("Level3", 120, 2, 10, "a"), kept("Level3", 300, 1, 0, "b"),
      kept("Level3", 120, 3, 5, "c"), kept("Level3", 300, 1, 0, "d")};
  EXPECT_FALSE(ReplayShelf::bestOf({}));
  // More points win; of equal runs the newer one.
  EXPECT_EQ(ReplayShelf::bestOf(list)->recorded, "d");
  EXPECT_EQ(ReplayShelf::newestWith(list, 120)->recorded, "c");
  EXPECT_FALSE(ReplayShelf::newestWith(list, 77));
}

/// One engine as the window's game has it: the recorder, the bot, and a director that drives.
struct WatchRun {
  testing_support::GameRun run;
  game::ReplayRecorder* recorder = nullptr;
  game::ReplayDirector* director = nullptr;
  std::unique_ptr<engine::InputFeed> feed;
  long n = 0;

  WatchRun() {
    engine::Engine& e = run.engine();
    auto rec =
        std::make_unique<game::ReplayRecorder>(e, game::ReplayRecorder::Setup{"test", kScenes, 7});
    e.addModule(rec->keysBefore());
    e.addModule(std::make_unique<game::AutoPlayer>(e));
    recorder = &e.addModule(std::move(rec));
    e.setSceneSource(recorder->wrap(run.runtime().loader().source()));
    director = &e.addModule(std::make_unique<game::ReplayDirector>(
        e, game::ReplayCheck{"test", kScenes, game::sceneList()}, recorder));
    director->setDrivesInput(true);
    feed = std::make_unique<engine::InputFeed>(e);
    feed->setWatcher(director);
  }
  void frame() {
    feed->startFrame(n++);
    run.engine().frame(1.0f / 60);
  }
  /// Presses and lets go of `key`, a frame each (after the frame's input has begun).
  void tapKey(engine::Key key) {
    for (const bool down : {true, false}) {
      feed->startFrame(n++);
      down ? run.engine().input().keyDown(key) : run.engine().input().keyUp(key);
      run.engine().frame(1.0f / 60);
    }
  }
  /// The shown end panel, or nullptr.
  engine::Object* panel() {
    for (const char* name : {"WinPanel", "LostPanel"})
      if (engine::Object* p = run.engine().findByName(name); p && p->activeInHierarchy()) return p;
    return nullptr;
  }
};

TEST(WatchFromTheEndPanel, TheKeysReachWatchAndItPlaysTheRunJustFinishedToTheSamePoints) {
  game::resetGameStatics();
  WatchRun w;
  w.run.engine().loadScene("Level1");
  while (!w.panel() && w.n < 20000) w.frame();
  engine::Object* panel = w.panel();
  ASSERT_TRUE(panel) << "the level did not end";
  const int points = game::Score::Points;
  engine::Object* watch = panel->findChild("Watch");
  ASSERT_TRUE(watch);
  EXPECT_TRUE(watch->activeInHierarchy());
  for (int i = 0; i < 30; ++i) w.frame();  // the replay is written; the panel takes keys
  // "Watch" ends the panel's row: left from the first button goes round to it.
  w.tapKey(engine::Key::LeftArrow);
  w.tapKey(engine::Key::Return);
  // The press asks for the replay; it starts as the next frame begins, the window's loop
  // running its recorded frames from there.
  EXPECT_TRUE(w.director->starting());
  w.feed->startFrame(w.n++);
  ASSERT_TRUE(w.director->playing());
  int ran = 0;
  while (w.director->runRecordedFrame()) ++ran;
  EXPECT_GT(ran, 0);
  ASSERT_TRUE(w.director->outcome());
  ASSERT_TRUE(w.director->outcome()->played);
  EXPECT_EQ(w.director->outcome()->played->points, points);
  EXPECT_TRUE(w.director->outcome()->same());
  // On the replay's own end panel there is nothing to watch.
  engine::Object* replayPanel = w.panel();
  ASSERT_TRUE(replayPanel);
  EXPECT_FALSE(replayPanel->findChild("Watch")->activeInHierarchy());
}

TEST(WatchFromTheEndPanel, WithoutALoopThatDrivesItStartsNothingAndSaysSo) {
  game::resetGameStatics();
  WatchRun w;
  w.director->setDrivesInput(false);
  w.run.engine().loadScene("Level1");
  while (!w.panel() && w.n < 20000) {
    w.run.engine().input().beginFrame();
    w.frame();
  }
  ASSERT_TRUE(w.panel());
  w.run.engine().findByName("Outcome")->getComponent<game::GuiManager>()->OnWatch();
  w.run.engine().input().beginFrame();
  w.frame();
  EXPECT_FALSE(w.director->active());
  const auto& lines = w.run.engine().log().lines();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
    return l.find("only a window plays") != std::string::npos;
  }));
}

}  // namespace
