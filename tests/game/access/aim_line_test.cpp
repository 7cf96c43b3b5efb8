/*
 * Checks the aim line in a running game: the end point that AimLine reports through shown(), and
 * the widths and colour of the line renderers that draw it. Each test builds a scene from JSON
 * text, stops the cannon's swing, starts play by calling the counter's start handler itself, and
 * then steps frames. The line follows the setting and the cannon frame by frame, so a change to
 * either needs another frame before it is checked.
 */
#include "game/access/aim_line.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/render/line_renderer.h"
#include "game/play/rotate_cannon.h"
#include "game/progress/settings.h"
#include "tests/support/cannon_scene.h"
#include "tests/support/game_fixture.h"

namespace {

using game::AimLine;
using game::RotateCannon;

/// A block of the level, a box one unit across.
std::string block(const std::string& name, float x, float y) {
  // The text opens with a comma, so it can only follow another object in the JSON array, as it
  // does after cannonObjects().
  return R"(,{"name": ")" + name + R"(", "tag": "Candy", "position": [)" + std::to_string(x) + "," +
         std::to_string(y) +
         R"(], "components": [{"type": "Cube", "Candy": "score", "AddPoints": 10,
         "Weights": 3}, {"type": "BoxCollider"}, {"type": "AudioSource"}]})";
}

/// The cannon at (0, 5) aims straight down from its muzzle at (0, 4), held still so that the
/// line's end can be known.
class AimLineTest : public testing_support::GameFixture {
 protected:
  // The setting goes in before the load, and the cannon is adjusted after it, because cannon()
  // looks the object up in the scene just loaded. The one frame at the end lets the line take its
  // first position.
  void play(bool aimLine, const std::string& blocks) {
    game::SettingValues v = settings().Values();
    v.play.aimLine = aimLine;
    settings().Change(v);
    load(std::string(R"({"objects": [
      {"name": "Cam", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
      )") +
         testing_support::cannonObjects() + blocks + "]}");
    cannon().stepAngle = 0;
    cannon().GuiStartCounter_OnStart();
    frames(1);
  }
  RotateCannon& cannon() { return *object("Cannon").getComponent<RotateCannon>(); }
  AimLine& aim() { return *object("AimLine").getComponent<AimLine>(); }
  float coreWidth() { return object("AimLineCore").getComponent<engine::LineRenderer>()->width; }
  float markWidth() { return object("AimMarkCore").getComponent<engine::LineRenderer>()->width; }
  // Changes one field of a copy of the current values, so the other settings stay as they were.
  void setAimLine(bool on) {
    game::SettingValues v = settings().Values();
    v.play.aimLine = on;
    settings().Change(v);
  }
};

TEST_F(AimLineTest, OffItDrawsNothingAndOnItEndsWhereTheRayMeetsTheFirstBlock) {
  // Both blocks lie on the ray x = 0. Near spans y from -0.5 to 0.5 and Behind from -3.5 to -2.5,
  // so a ray going down from y = 4 meets Near after 3.5 units.
  play(false, block("Near", 0, 0) + block("Behind", 0, -3));
  EXPECT_FALSE(aim().shown());
  EXPECT_EQ(coreWidth(), 0) << "no line is drawn with the option off";
  EXPECT_EQ(markWidth(), 0);

  setAimLine(true);  // from the pause screen, say: the next frame shows it
  frames(1);
  ASSERT_TRUE(aim().shown());
  const AimLine::Shown s = *aim().shown();
  EXPECT_TRUE(s.hit);
  EXPECT_NEAR(s.from.x, 0, 1e-4);
  EXPECT_NEAR(s.from.y, 4, 1e-4) << "from the muzzle";
  EXPECT_NEAR(s.to.x, 0, 1e-4);
  EXPECT_NEAR(s.to.y, 0.5, 1e-3) << "the top of the near block, not the one behind it";
  EXPECT_GT(coreWidth(), 0);
  EXPECT_GT(markWidth(), 0) << "a mark where it meets the block";
  const auto* core = object("AimLineCore").getComponent<engine::LineRenderer>();
  EXPECT_NEAR(core->getPosition(1).y, 0.5, 1e-3);

  setAimLine(false);
  frames(1);
  EXPECT_FALSE(aim().shown());
  EXPECT_EQ(coreWidth(), 0);
}

TEST_F(AimLineTest, MeetingNothingItRunsOffTheFieldFainterAndWithoutAMark) {
  // The block spans x from 2.5 to 3.5, so the ray down x = 0 passes it by.
  play(true, block("Aside", 3, 0));
  ASSERT_TRUE(aim().shown());
  EXPECT_FALSE(aim().shown()->hit);
  EXPECT_NEAR(aim().shown()->to.y, 4 - AimLine::kDrawnReach, 1e-2);
  EXPECT_EQ(markWidth(), 0);
  const auto* core = object("AimLineCore").getComponent<engine::LineRenderer>();
  EXPECT_LT(core->color.a, 0.9f) << "fainter than a line that meets a block";
}

TEST_F(AimLineTest, HiddenWhileAShotIsUnderWayAndBeforePlay) {
  // Does not use play(), which would start the game at once and leave no countdown to look at.
  setAimLine(true);
  load(std::string(R"({"objects": [)") + testing_support::cannonObjects() + block("Near", 0, 0) +
       "]}");
  frames(2);
  EXPECT_FALSE(aim().shown()) << "not during the countdown";
  cannon().stepAngle = 0;
  cannon().GuiStartCounter_OnStart();
  frames(1);
  ASSERT_TRUE(aim().shown());

  // Press and release go into separate frames, so the game sees the key down for one whole frame
  // before it goes up.
  engine().input().beginFrame();
  engine().input().keyDown(engine::Key::LeftControl);
  engine().frame(kFrame);
  engine().input().beginFrame();
  engine().input().keyUp(engine::Key::LeftControl);
  engine().frame(kFrame);
  ASSERT_TRUE(cannon().state().held);
  EXPECT_FALSE(aim().shown()) << "the beam has the block";
  EXPECT_EQ(coreWidth(), 0);
}

}  // namespace
