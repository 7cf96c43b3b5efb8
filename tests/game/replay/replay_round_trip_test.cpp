// A level recorded with frames of uneven lengths, as a window gives them, and reached through the
// scene source (from a menu or "next"), plays back in a fresh engine to the same result.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <set>

#include "engine/platform/input_feed.h"
#include "game/autoplay/auto_player.h"
#include "game/game_setup.h"
#include "game/replay/replay_director.h"
#include "game/replay/replay_recorder.h"
#include "game/replay/replay_shelf.h"
#include "tests/support/game_fixture.h"

namespace {

namespace fs = std::filesystem;

const fs::path kScenes = fs::path(CANDYBEAM_ASSET_DIR) / "scenes";

/// Plays `level` with the bot at uneven frame lengths until its replay is kept; returns it.
std::optional<game::ReplayData> record(const std::string& level) {
  game::resetGameStatics();
  testing_support::GameRun run;
  engine::Engine& e = run.engine();
  auto recorder =
      std::make_unique<game::ReplayRecorder>(e, game::ReplayRecorder::Setup{"test", kScenes, 7});
  e.addModule(recorder->keysBefore());
  e.addModule(std::make_unique<game::AutoPlayer>(e));
  game::ReplayRecorder& kept = e.addModule(std::move(recorder));
  e.setSceneSource(kept.wrap(run.runtime().loader().source()));
  engine::InputFeed feed(e);
  feed.setWatcher(&kept);
  // Something of the menu's draws random numbers first: the level starts from its own seed.
  for (int i = 0; i < 5; ++i) (void)e.random().range(0, 100);
  e.loadScene(level);
  std::mt19937 lengths(3);
  std::uniform_real_distribution<float> dt(0.008f, 0.05f);
  const fs::path folder = game::ReplayShelf::folderIn(run.dataDir());
  for (long n = 0; n < 20000; ++n) {
    e.input().beginFrame();
    feed.startFrame(n);
    e.frame(dt(lengths));
    if (n % 30 == 0)
      if (const auto list = game::ReplayShelf::list(folder); !list.empty())
        return game::ReplayData::readFile(list.front().file);
  }
  return std::nullopt;
}

TEST(ReplayRoundTrip, UnevenFramesPlayBackToTheSameResultInAFreshEngine) {
  // Level15 has gift boxes, which pay points or seconds by the level's random numbers.
  const auto replay = record("Level15");
  ASSERT_TRUE(replay);
  std::set<float> distinct(replay->frames.begin(), replay->frames.end());
  EXPECT_GT(distinct.size(), 100u);
  EXPECT_NE(replay->seed, 7u) << "a level reached through the scene source has a seed of its own";
  EXPECT_FALSE(replay->keys.empty());
  EXPECT_GT(replay->result.points, 0);

  game::resetGameStatics();
  testing_support::GameRun run;
  engine::Engine& e = run.engine();
  auto& director = e.addModule(std::make_unique<game::ReplayDirector>(
      e, game::ReplayCheck{"test", kScenes, game::sceneList()}, nullptr));
  director.check().playable(*replay, "replay");
  director.start(*replay, "replay");
  std::size_t frames = 0;
  while (director.runRecordedFrame()) ++frames;
  EXPECT_EQ(frames, replay->frames.size());
  ASSERT_TRUE(director.outcome());
  ASSERT_TRUE(director.outcome()->played);
  EXPECT_EQ(*director.outcome()->played, replay->result);
  // Nothing of it was kept in the engine's data folder.
  EXPECT_FALSE(fs::exists(game::ReplayShelf::folderIn(run.dataDir())));
  EXPECT_FALSE(fs::exists(fs::path(run.dataDir()) / "scores.json"));
}

}  // namespace
