/*
 * Checks how a block counts down, bursts, knocks out its neighbours, moves and is removed. Scenes
 * are put together as JSON from block() and scene(), then driven either by calling the burst
 * directly or by letting game time run. A burst block first shrinks to zero scale and leaves the
 * scene two seconds later, so the tests tell "shrunk" from "no longer exists". Timings rest on
 * physics steps of 0.02 s, and the waits are chosen to fall clearly on one side of a step or a
 * delay.
 */
#include "game/play/cube.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/text_label.h"
#include "engine/tween/tweens.h"
#include "game/play/score.h"
#include "game/progress/settings.h"
#include "tests/support/game_fixture.h"

namespace {

using game::Cube;

/// One block of a test scene, as JSON.
std::string block(const std::string& name, const std::string& kind, float x, float y,
                  const std::string& extra = "", const std::string& tag = "Candy") {
  // The extra text is spliced into the Cube component after its last field, so it must begin with
  // a comma. Nothing is escaped, so names and kinds must be plain text.
  return R"({"name": ")" + name + R"(", "tag": ")" + tag + R"(", "position": [)" +
         std::to_string(x) + "," + std::to_string(y) + R"(],
      "components": [{"type": "Cube", "Candy": ")" + kind +
         R"(", "Zvuky": ["block_burst"], "particleExlopsion": "Burst")" + extra + R"(},
                     {"type": "BoxCollider"}, {"type": "AudioSource"}]})";
}

// The camera's entry ends with a comma, so a scene with a camera needs at least one object after
// it. Without a camera the list starts directly with the first object.
std::string scene(const std::vector<std::string>& objects, bool withCamera = true) {
  std::string s = R"({"templates": [{"name": "Burst", "components": [{"type": "ParticleEffect"}]}],
                      "objects": [)";
  if (withCamera)
    s += R"({"name": "Cam", "tag": "MainCamera", "position": [0, 0, -10],
             "components": [{"type": "Camera"}]},)";
  for (std::size_t i = 0; i < objects.size(); ++i) s += (i ? "," : "") + objects[i];
  return s + "]}";
}

class CubeTest : public testing_support::GameFixture {
 protected:
  [[nodiscard]] Cube& cube(const char* name) { return *object(name).getComponent<Cube>(); }
  // A burst sets the scale to exactly zero, so an exact comparison is enough. The object must
  // still exist: ask before the two seconds to its removal are over.
  [[nodiscard]] bool shrunk(const char* name) {
    return object(name).transform().localScale() == engine::Vec3{0, 0, 0};
  }
  // Effects are made from the "Burst" template and keep its name; the template itself is not among
  // the engine's objects, so a scene without a burst counts 0.
  [[nodiscard]] int effects() {
    int n = 0;
    for (const auto& o : engine().objects())
      if (o->name() == "Burst" && !o->destroying()) ++n;
    return n;
  }
};

// The value is rounded, not cut, and then padded to two digits: 9.2 gives "09", 120 keeps its
// three digits, and -4.6 becomes -5 with the padding after the sign, "-05".
TEST_F(CubeTest, CountdownFormatRoundsToTwoDigits) {
  EXPECT_EQ(Cube::formatCountdown(29.6f), "30");
  EXPECT_EQ(Cube::formatCountdown(9.2f), "09");
  EXPECT_EQ(Cube::formatCountdown(0.98f), "01");
  EXPECT_EQ(Cube::formatCountdown(0.4f), "00");
  EXPECT_EQ(Cube::formatCountdown(120.f), "120");
  EXPECT_EQ(Cube::formatCountdown(-4.6f), "-05");
}

TEST_F(CubeTest, AutoExplosionBurstsAtTheFirstStepUnderOneSecond) {
  load(scene({R"({"name": "Label", "components": [{"type": "TextLabel", "text": "x"}]})",
              block("Bomb", "autoExplosion", 0, 0,
                    R"(, "ExplosionDelay": 1.5, "counterText": "Label")")}));
  auto& label = *object("Label").getComponent<engine::TextLabel>();
  // 1.5 - 0.02 k < 1 first holds at k = 26 physics steps: 0.52 s of game time.
  runFor(0.5f);
  EXPECT_FALSE(shrunk("Bomb"));
  EXPECT_EQ(label.text, "01");
  // This passes step 26, where 1.5 - 0.52 leaves 0.98; that is below one second but still rounds
  // to "01".
  runFor(0.05f);
  EXPECT_TRUE(shrunk("Bomb"));
  EXPECT_EQ(label.text, "01") << "the step that bursts still shows the remaining second";
  EXPECT_EQ(cube("Bomb").ExplosionDelay, 0.0f);
  EXPECT_EQ(effects(), 1);
  // The burst came at 0.52 s, so removal is due at 2.52 s: the clock now stands at about 2.45 s,
  // and the next wait takes it to 2.65 s.
  runFor(1.9f);
  EXPECT_TRUE(exists("Bomb")) << "removal comes 2 s after the burst";
  runFor(0.2f);
  EXPECT_FALSE(exists("Bomb"));
  EXPECT_EQ(label.text, "01") << "the label is not updated after the burst";
}

TEST_F(CubeTest, OtherKindsNeverTouchTheirLabel) {
  load(scene({R"({"name": "Label", "components": [{"type": "TextLabel", "text": "keep"}]})",
              block("Plain", "explosion", 0, 0, R"(, "ExplosionDelay": 1.5, "counterText": "Label")")}));
  runFor(2);
  EXPECT_EQ(object("Label").getComponent<engine::TextLabel>()->text, "keep");
  EXPECT_FALSE(shrunk("Plain"));
}

TEST_F(CubeTest, BurstKnocksOutBlocksWithinThreeUnitsWithoutChaining) {
  // Colliders reach half a unit from their centres. "Beyond" is 2.4 units from "Near", so it would
  // be hit if a knocked-out block burst in turn.
  load(scene({block("Bomb", "explosion", 0, 0), block("Near", "score", 2.4f, 0),
              block("Edge", "time", 0, -3.4f),  // collider's edge at 2.9: inside the sphere
              block("Enemy", "bonus", -2, 1, "", "CandyEnemy"),
              block("Far", "score", 3.6f, 0),    // collider from 3.1 on: outside
              block("Beyond", "score", 4.8f, 0)}));  // next to Near; damage does not chain
  cube("Bomb").ExplosionWithDamage();
  for (const char* hit : {"Bomb", "Near", "Edge", "Enemy"}) EXPECT_TRUE(shrunk(hit)) << hit;
  for (const char* miss : {"Far", "Beyond"}) EXPECT_FALSE(shrunk(miss)) << miss;
  // The bomb has shrunk to nothing before its damage step, so its own sphere no longer meets
  // its collider: one effect of its own, then one per knocked-out neighbour.
  EXPECT_EQ(effects(), 1 + 3);
  EXPECT_EQ(game::Score::Points, 0) << "bursts pay nothing";
}

TEST_F(CubeTest, KnockedOutCandyStillCountsUntilItIsRemoved) {
  // The bomb carries the other tag, so "Last" alone decides whether "Candy" is still found.
  load(scene({block("Bomb", "explosion", 0, 0, "", "CandyEnemy"), block("Last", "score", 1, 0)}));
  cube("Bomb").ExplosionWithDamage();
  frames(1);
  EXPECT_TRUE(engine().anyActiveWithTag("Candy"));
  runFor(1.95f);
  EXPECT_TRUE(engine().anyActiveWithTag("Candy"));
  runFor(0.1f);
  EXPECT_FALSE(engine().anyActiveWithTag("Candy"));
}

TEST_F(CubeTest, ReduceMotionLeavesTheCameraStillThroughABurst) {
  for (const bool reduce : {false, true}) {
    // The setting is changed before the load, and each round loads its own scene, so the second
    // round starts with an unburst bomb and a camera at rest.
    settings().Change({.reduceMotion = reduce});
    load(scene({block("Bomb", "explosion", 0, 0)}));
    const engine::Vec3 rest = object("Cam").transform().position();
    cube("Bomb").ExplosionWithDamage();
    bool moved = false;
    for (int i = 0; i < 10; ++i) {
      frames(1);
      // One frame off the resting place is enough, since a shaking camera may pass through it
      // again.
      moved = moved || !(object("Cam").transform().position() == rest);
    }
    EXPECT_EQ(moved, !reduce) << (reduce ? "reduced motion" : "full motion");
    EXPECT_TRUE(shrunk("Bomb")) << "the burst itself is the same";
  }
}

TEST_F(CubeTest, BurstWithoutACameraDoesNothingButLogTheMessage) {
  load(scene({block("Bomb", "explosion", 0, 0), block("Near", "score", 1, 0)}, false));
  // Clearing the log after the load leaves only what the burst itself writes, so exactly one line
  // can be expected.
  engine().log().clear();
  cube("Bomb").ExplosionWithDamage();
  runFor(3);
  EXPECT_TRUE(exists("Bomb"));
  EXPECT_FALSE(shrunk("Bomb"));
  EXPECT_FALSE(shrunk("Near"));
  EXPECT_EQ(effects(), 0);
  ASSERT_EQ(logLines().size(), 1u);
  EXPECT_EQ(logLines()[0].find("std::"), std::string::npos) << "only the message is logged";
}

TEST_F(CubeTest, MotionLoopsAndStopsWhenCaught) {
  load(scene({block("Still", "score", 0, 0), block("Mover", "score", 2, 0,
                                                    R"(, "RunMove": true, "pos": [5, 0], "Delay": 1)")}));
  // "pos" is an offset, not a destination: the block waits out its delay of 1 s at x 2, then
  // travels to 2 + 5 = 7 by the end of the next second.
  runFor(1.0f);
  EXPECT_NEAR(object("Mover").transform().position().x, 2, 0.05);
  runFor(1.0f);
  EXPECT_NEAR(object("Mover").transform().position().x, 7, 0.05);
  runFor(0.5f);
  const float caughtAt = object("Mover").transform().position().x;
  cube("Mover").RunMove = false;  // what the cannon does on a catch
  frames(3);
  const float stoppedAt = object("Mover").transform().position().x;
  // The allowance covers what the block may still travel in the frames before it stops; after that
  // its place must not change at all.
  EXPECT_NEAR(stoppedAt, caughtAt, 0.2);
  runFor(2);
  EXPECT_EQ(object("Mover").transform().position().x, stoppedAt);
  EXPECT_EQ(object("Still").transform().position(), (engine::Vec3{0, 0, 0}));
}

TEST_F(CubeTest, ARestingBlockStopsATweenStartedOnItLongAfterItSettled) {
  load(scene({block("Still", "score", 0, 0),
              block("Mover", "score", 2, 0, R"(, "RunMove": true, "pos": [5, 0], "Delay": 0)")}));
  runFor(1.0f);  // the resting block has long had nothing to stop
  auto& tweens = engine::Tweens::of(engine());
  engine::TweenOptions opts;
  opts.time = 1;
  tweens.moveTo(object("Still"), {3, 0, 0}, opts);
  frames(2);
  // A block that does not move by itself cancels a foreign tween within two frames, while the
  // mover's own tween must survive.
  EXPECT_FALSE(tweens.isTweening(object("Still")));
  EXPECT_TRUE(tweens.isTweening(object("Mover")));
  runFor(1.0f);
  EXPECT_LT(object("Still").transform().position().x, 0.2f);
}

TEST_F(CubeTest, PauseSlowsTheCountdownAThousandfold) {
  load(scene({block("Bomb", "autoExplosion", 0, 0, R"(, "ExplosionDelay": 30)")}));
  engine().time().timeScale = 0.001f;
  runFor(20);  // 20 s of real time: one physics step of game time
  // 20 s at a thousandth make 0.02 s, one step. The tolerance also accepts none or two, since
  // rounding can shift the step.
  EXPECT_NEAR(cube("Bomb").ExplosionDelay, 30 - 0.02f, 0.021f);
  EXPECT_FALSE(shrunk("Bomb"));
}

}  // namespace
