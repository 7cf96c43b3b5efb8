/*
 * Tests a beam drawn between two objects, a looping slide and a marker shown only in the debug
 * view. The beam tests move objects and read the LineRenderer's points back. SetParticles is the
 * turning point: until its first call the scene's own points stay, and from then on the line
 * follows both ends on frames where the beam is active.
 */
#include <gtest/gtest.h>

#include "engine/render/debug_draw.h"
#include "engine/render/line_renderer.h"
#include "game/play/lightning_bolt.h"
#include "tests/support/game_fixture.h"

namespace {

// The authored points (1, 1) and (2, 2) differ from both objects' positions, so a reading shows
// whether the scene or the bolt placed the line.
constexpr const char* kBeamScene = R"({"objects": [
  {"name": "Beam", "position": [0, 5, 0],
   "components": [{"type": "LineRenderer", "points": [[1, 1, 0], [2, 2, 0]]},
                  {"type": "LightningBolt", "target": "Target"}]},
  {"name": "Target", "position": [3, -2, 0]}]})";

class BeamTest : public testing_support::GameFixture {
 protected:
  engine::LineRenderer& line() { return *object("Beam").getComponent<engine::LineRenderer>(); }
  game::LightningBolt& bolt() { return *object("Beam").getComponent<game::LightningBolt>(); }
};

TEST_F(BeamTest, KeepsTheScenesPointsUntilTheFirstSetParticles) {
  load(kBeamScene);
  object("Target").transform().setPosition({9, 9, 0});
  frames(3);
  EXPECT_EQ(line().getPosition(0), (engine::Vec3{1, 1, 0}));
  EXPECT_EQ(line().getPosition(1), (engine::Vec3{2, 2, 0}));
}

TEST_F(BeamTest, FollowsItsEndsWhileActiveAfterSetParticles) {
  load(kBeamScene);
  bolt().SetParticles();
  EXPECT_EQ(line().getPosition(0), (engine::Vec3{0, 5, 0}));
  EXPECT_EQ(line().getPosition(1), (engine::Vec3{3, -2, 0}));

  object("Target").transform().setPosition({-4, 1, 0});
  frames(1);
  EXPECT_EQ(line().getPosition(1), (engine::Vec3{-4, 1, 0}));

  object("Beam").setActive(false);  // hidden: no per-frame work...
  object("Target").transform().setPosition({6, 6, 0});
  frames(1);
  EXPECT_EQ(line().getPosition(1), (engine::Vec3{-4, 1, 0}));
  bolt().SetParticles();  // ...but SetParticles still places the ends
  EXPECT_EQ(line().getPosition(1), (engine::Vec3{6, 6, 0}));
}

TEST_F(BeamTest, MissingTargetLogsTheExceptionAndPlacesTheNearEnd) {
  load(R"({"objects": [{"name": "Beam", "position": [0, 5, 0],
           "components": [{"type": "LineRenderer"}, {"type": "LightningBolt"}]}]})");
  bolt().SetParticles();
  // The failure is caught and logged once rather than thrown at the caller. The assertion also
  // guards the logLines()[0] below.
  ASSERT_EQ(logLines().size(), 1u);
  EXPECT_NE(logLines()[0].find("runtime_error"), std::string::npos) << logLines()[0];
  // The near end is placed even though the far end has no target to follow.
  EXPECT_EQ(line().getPosition(0), (engine::Vec3{0, 5, 0}));
}

TEST_F(BeamTest, MoveLoopSlidesFiveUnitsAndBackEveryTwoSeconds) {
  load(R"({"objects": [
    {"name": "Cloud", "position": [2, 1, 3], "components": [{"type": "MoveLoop", "RunMove": true}]},
    {"name": "Rock", "position": [2, 1, 3], "components": [{"type": "MoveLoop"}]}]})");
  auto x = [&] { return object("Cloud").transform().position().x; };
  runFor(1.0f);
  // The first second is a wait. The slide then takes one second out, from 2 to 2 + 5 = 7, and one
  // second back, so the readings at 2, 3 and 4 s are 7, 2 and 7.
  EXPECT_NEAR(x(), 2, 0.05);
  runFor(0.5f);
  // The tolerance is wider here because the curve is fastest at its middle: about 10 units a
  // second, or 0.17 in one 1/60 s frame.
  EXPECT_NEAR(x(), 4.5, 0.2) << "about halfway, on the quadratic in-out curve";
  runFor(0.5f);
  EXPECT_NEAR(x(), 7, 0.05);
  runFor(1.0f);
  EXPECT_NEAR(x(), 2, 0.05);
  runFor(1.0f);
  EXPECT_NEAR(x(), 7, 0.05);
  EXPECT_EQ(object("Cloud").transform().position().y, 1);
  // Rock leaves RunMove out, and without it the component does not move its object.
  EXPECT_EQ(object("Rock").transform().position(), (engine::Vec3{2, 1, 3}));
}

TEST_F(BeamTest, PathPointDrawsOnlyInTheDebugView) {
  load(R"({"objects": [{"name": "P", "position": [1, 2, 0], "components": [{"type": "PathPoint"}]}]})");
  auto* debug = engine().module<engine::DebugDraw>();
  ASSERT_NE(debug, nullptr);
  frames(2);
  EXPECT_TRUE(debug->spheres().empty());
  engine().setDebugView(true);
  frames(1);
  // back() needs a non-empty list, so the test stops here if nothing was drawn.
  ASSERT_FALSE(debug->spheres().empty());
  const auto& s = debug->spheres().back();
  EXPECT_EQ(s.center, (engine::Vec3{1, 2, 0}));
  EXPECT_EQ(s.radius, 0.25f);
  EXPECT_EQ(s.color, (engine::Color{0, 0, 1, 1}));
}

}  // namespace
