// The publish check plays a draft with the bot and the model of a person on a thread of its
// own: a field of sweets in the open is won on every seed with the target it proposes; one
// that pays nothing is not, and is refused.
#include "game/editor/publish_check.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "game/daily/daily_check.h"
#include "game/play/score.h"

namespace {

using game::BlockKind;
using game::DraftBlock;
using game::LevelDraft;

DraftBlock at(BlockKind kind, int x, int y) {
  DraftBlock b;
  b.kind = kind;
  b.cellX = x;
  b.cellY = y;
  return b;
}

/// Waits for the check, polling as the editor's screen does each frame.
const game::PublishVerdict& polled(game::PublishCheck& check) {
  float last = 0;
  while (!check.done()) {
    EXPECT_GE(check.progress(), last);
    last = check.progress();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return check.verdict();
}

TEST(PublishCheck, SweetsInTheOpenArePublishable) {
  LevelDraft d;
  d.seconds = 30;
  for (int i = 0; i < 6; ++i) d.blocks.push_back(at(BlockKind::sweet, -15 + i * 6, -2));
  d.blocks.push_back(at(BlockKind::largeSweet, 0, -8));
  game::PublishCheck check(CANDYBEAM_ASSET_DIR, d);
  const game::PublishVerdict& v = polled(check);
  EXPECT_EQ(v.failure, "");
  EXPECT_FALSE(v.cancelled);
  EXPECT_EQ(check.progress(), 1.0f);
  EXPECT_EQ(v.botWins, game::kCheckSeeds);
  EXPECT_TRUE(v.publishable());
  EXPECT_EQ(v.humanRuns, game::kHumanSeeds);
  EXPECT_GT(v.humanWins, 0);
  // The target as the daily check sets it from the person's median, within what the sweets pay.
  const game::DailyTargets t = game::targetsFrom(v.humanMedian, game::draftSweetPoints(d));
  EXPECT_EQ(v.proposed.target, t.target);
  EXPECT_EQ(v.proposed.twoStars, t.twoStars);
  EXPECT_EQ(v.proposed.threeStars, t.threeStars);
  // The scene to publish carries the proposed figures and the draft's field.
  const LevelDraft published = game::draftFromSceneText(v.scene, "check");
  EXPECT_EQ(published.target, t.target);
  EXPECT_EQ(published.threeStars, t.threeStars);
  EXPECT_EQ(published.blocks, d.blocks);
}

TEST(PublishCheck, AFieldThatPaysNothingIsRefused) {
  LevelDraft d;
  d.seconds = 10;
  for (int i = 0; i < 4; ++i) d.blocks.push_back(at(BlockKind::sour, -12 + i * 8, -4));
  game::PublishCheck check(CANDYBEAM_ASSET_DIR, d);
  check.wait();
  ASSERT_TRUE(check.done());
  const game::PublishVerdict& v = check.verdict();
  EXPECT_EQ(v.failure, "");
  EXPECT_EQ(v.botWins, 0);
  EXPECT_EQ(v.humanWins, 0);
  EXPECT_FALSE(v.publishable());
}

TEST(PublishCheck, CancelledItStopsAndIsNoVerdict) {
  LevelDraft d;
  d.blocks.push_back(at(BlockKind::sweet, 0, 0));
  game::PublishCheck check(CANDYBEAM_ASSET_DIR, d);
  EXPECT_FALSE(check.verdict().publishable());  // nothing to go by before it is done
  check.cancel();
  check.wait();
  EXPECT_TRUE(check.done());
  EXPECT_TRUE(check.verdict().cancelled);
  EXPECT_FALSE(check.verdict().publishable());
  EXPECT_LT(check.progress(), 1.0f);
}

TEST(PublishCheck, ItsRunsLeaveTheCallersLevelAlone) {
  // The check plays on its own thread, through that thread's statics of a level.
  game::Score::Points = 77;
  LevelDraft d;
  d.seconds = 10;
  d.blocks.push_back(at(BlockKind::sweet, 0, 0));
  game::PublishCheck check(CANDYBEAM_ASSET_DIR, d);
  check.wait();
  EXPECT_EQ(game::Score::Points, 77);
  game::Score::Points = 0;
}

}  // namespace
