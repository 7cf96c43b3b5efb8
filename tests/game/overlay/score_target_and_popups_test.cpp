// The target line under the score display, and the "+N" labels where a caught block pays.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/render/text_label.h"
#include "game/overlay/gui_score.h"
#include "game/overlay/gui_score_target.h"
#include "game/overlay/reward_popup.h"
#include "game/play/score.h"
#include "tests/game/overlay/overlay_fixture.h"

namespace {

using game::GuiScore;
using game::GuiScoreTarget;
using game::RewardPopup;
using game::Score;

// Both components sit on one object, so display() and target() each find theirs by type on
// "Display".
constexpr const char* kDisplayScene = R"({"objects": [{"name": "Display", "components": [
  {"type": "GuiScore"}, {"type": "GuiScoreTarget"}]}]})";

class GuiScoreTargetTest : public testing_support::OverlayFixture {
 protected:
  GuiScore& display() { return *object("Display").getComponent<GuiScore>(); }
  GuiScoreTarget& target() { return *object("Display").getComponent<GuiScoreTarget>(); }
};

TEST_F(GuiScoreTargetTest, ReadsTheLevelsTargetUnderTheTimeAndMovesWithTheDisplay) {
  SKIP_WITHOUT_GUI();
  // The target comes from this static and no cannon is in the scene to set it, so the test writes
  // the number it then looks for as "Target 120".
  Score::PointsMinInLevel = 120;
  load(kDisplayScene);
  frames(1);
  EXPECT_EQ(drawnCount("Target 120"), 0) << "hidden with the display";

  GuiScore::IsShowing = true;
  step(120);  // slid in
  frames(1);
  EXPECT_EQ(drawnCount("Target 120"), 2) << "back and front layer";
  const engine::Rect time = display().layout().time;
  const engine::Rect line = target().position();
  EXPECT_EQ(line.x, time.x);
  EXPECT_GT(line.y, time.y) << "under the time label";
  // What the display shows is as it was: three labels in two layers each, and the line beside.
  EXPECT_EQ(drawnCount(display().scoreText()), 2);
  EXPECT_EQ(drawnCount(display().timeText()), 2);

  // With one second left, a single AddTime(-1) lands exactly on zero, 1 - 1 = 0, which is the
  // event that hides the display.
  Score::Time = 1;
  Score::AddTime(-1);  // the clock runs out: the display goes, and the line with it
  frames(1);
  EXPECT_EQ(drawnCount("Target 120"), 0);
}

// The muzzle at x 2, y 5 is what the bounds in the payout test are measured from: right of 2.2 and
// no higher than 5.0.
constexpr const char* kPopupScene = R"({"objects": [
  {"name": "Muzzle", "position": [2, 5, 0]},
  {"name": "Popups", "components": [{"type": "RewardPopups", "Muzzle": "Muzzle"}]},
  {"name": "Candy", "tag": "Candy"}]})";

class RewardPopupTest : public testing_support::OverlayFixture {
 protected:
  // Labels already marked for destruction can still hang under the parent, so they are left out of
  // the count. The pointers are raw: fetch the list again after running frames, because a label
  // may have gone in between.
  std::vector<engine::Object*> popups() {
    std::vector<engine::Object*> out;
    for (engine::Object* o : object("Popups").children())
      if (!o->destroying()) out.push_back(o);
    return out;
  }
  const engine::TextLabel& label(engine::Object* o) {
    return *o->getComponent<engine::TextLabel>();
  }
};

// One payout and the exact text it must show. The count keeps its sign, and seconds chooses the
// clock over the points, which also adds the "s" to the text.
struct PayCase {
  bool seconds;
  int count;
  const char* text;
};

class RewardPopupPayTest : public RewardPopupTest, public testing::WithParamInterface<PayCase> {};

// The label is looked at after one frame, after a further 0.6 s and after 0.3 s more, so its life
// must end between the last two looks.
TEST_P(RewardPopupPayTest, APayoutMakesOneLabelThatRisesFadesAndGoes) {
  const PayCase c = GetParam();
  load(kPopupScene);
  Score::Time = 30;
  // The payout goes straight to Score, without a cannon or a catch, so only the link from Score to
  // the label is tested here.
  if (c.seconds)
    Score::AddTime(c.count);
  else
    Score::AddPoints(c.count);
  frames(1);
  auto shown = popups();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(label(shown[0]).text, c.text);
  const engine::Vec3 first = shown[0]->transform().position();
  EXPECT_GT(first.x, 2.2f) << "right of the cannon, on the muzzle's side";
  const auto& maker = *object("Popups").getComponent<game::RewardPopups>();
  EXPECT_LE(first.y, 5.0f) << "no higher than the muzzle";
  // Adding the whole rise to the first height gives the highest point the label's position can
  // reach, so the ceiling is checked without waiting for the climb.
  EXPECT_LE(first.y + RewardPopup::kRise, maker.Ceiling) << "rises under the overlay's title";

  runFor(0.6f);
  shown = popups();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_GT(shown[0]->transform().position().y, first.y) << "rises";
  EXPECT_LT(label(shown[0]).color.a, 1.0f) << "fades";

  runFor(0.3f);
  EXPECT_TRUE(popups().empty()) << "gone after its time";
}

INSTANTIATE_TEST_SUITE_P(Payouts, RewardPopupPayTest,
                         testing::Values(PayCase{false, 10, "+10"}, PayCase{false, -5, "-5"},
                                         PayCase{true, 5, "+5s"}));

// The cannon, its barrel's swing, the bear and the lever as the levels place them; the label's
// whole rise must stay out of that and under the overlay's title, wherever the muzzle is.
TEST_F(RewardPopupTest, ALabelNeverCoversTheCannonOverItsWholeRise) {
  load(kPopupScene);
  // placeFor and boxFor are asked directly, so every angle can be tried without a payout or a
  // frame.
  const game::RewardPopups& popups = *object("Popups").getComponent<game::RewardPopups>();
  const engine::Rect clear = popups.KeepClear;
  constexpr float kPivotX = 0, kPivotY = 5.55f, kBarrel = 1.5f;
  constexpr float kHalfField = 13.3f;  // the field's half width, always on screen
  // The box depends on the text, so short, signed and wide labels are all tried: five texts at
  // thirteen angles make 65 placements.
  for (const char* text : {"+5", "-25", "+100", "+10s", "+10 s"}) {
    for (int degrees = 90; degrees <= 270; degrees += 15) {
      const float a = static_cast<float>(degrees) * 3.14159265f / 180;
      // The barrel's end for an angle where 180 is straight down: 90 degrees gives (-1.5, 5.55),
      // 180 gives (0, 4.05) and 270 gives (1.5, 5.55).
      const engine::Vec3 muzzle{kPivotX - kBarrel * std::sin(a), kPivotY + kBarrel * std::cos(a),
                                0};
      const engine::Vec3 at = popups.placeFor(muzzle, text);
      const engine::Vec2 box = popups.boxFor(text);
      // The box is centred on the label's place. The bottom is taken at the start and the top
      // after the full rise, so the rectangle is everything the label sweeps over.
      const float left = at.x - box.x / 2, right = at.x + box.x / 2;
      const float bottom = at.y - box.y / 2, top = at.y + RewardPopup::kRise + box.y / 2;
      SCOPED_TRACE(std::string(text) + " at " + std::to_string(degrees) + " degrees");
      // Two rectangles are apart as soon as one lies wholly to one side of the other; edges that
      // just touch count as apart.
      const bool apart = right <= clear.x || left >= clear.x + clear.width || top <= clear.y ||
                         bottom >= clear.y + clear.height;
      EXPECT_TRUE(apart) << "covers the cannon: x " << left << ".." << right << ", y " << bottom
                         << ".." << top;
      // The small allowance absorbs float rounding when a label is placed right at the ceiling.
      EXPECT_LE(top, popups.Ceiling + 1e-4f);
      EXPECT_GE(left, -kHalfField);
      EXPECT_LE(right, kHalfField);
      // The label's side is judged from the pivot at x 0, the muzzle's from the middle of the
      // kept-clear area.
      EXPECT_EQ(at.x < kPivotX, muzzle.x < clear.x + clear.width / 2) << "on the muzzle's side";
    }
  }
}

TEST_F(RewardPopupTest, SourLossesHaveTheirOwnColourAndTheClocksTickMakesNone) {
  load(kPopupScene);
  Score::Time = 30;
  Score::AddTime(-1);
  frames(1);
  EXPECT_TRUE(popups().empty()) << "the clock's tick is no payout";

  // Both payouts fall in one frame and cancel out, so a label made from the net change would show
  // nothing. Two labels prove that each payout is announced by itself.
  Score::AddPoints(10);
  Score::AddPoints(-10);
  frames(1);
  const auto shown = popups();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_NE(label(shown[0]).color, label(shown[1]).color);
}

}  // namespace

#include "game/play/rotate_cannon.h"
#include "tests/support/cannon_scene.h"
#include "tests/support/game_fixture.h"

namespace {

// Through the cannon: a sweet caught and pulled in pays once, and one label says so.
class CatchPopupTest : public testing_support::GameFixture {};

TEST_F(CatchPopupTest, ACaughtSweetMakesOneLabelBesideTheCannon) {
  // cannonObjects() brings no comma at either end, so the text before it ends with one and the
  // text after it starts with one.
  load(std::string(R"({"objects": [
    {"name": "Cam", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
    )") +
       testing_support::cannonObjects() +
       R"(,{"name": "Popups", "components": [{"type": "RewardPopups", "Muzzle": "Cannon/Muzzle"}]},
    {"name": "Sweet", "tag": "Candy", "position": [0, -1], "components": [{"type": "Cube",
      "Candy": "score", "AddPoints": 12, "Weights": 2}, {"type": "BoxCollider"}]},
    {"name": "Spare", "tag": "Candy", "position": [30, 30], "components": [{"type": "Cube"}]}]})");
  // Calling the countdown's handler directly starts play at once.
  object("Cannon").getComponent<game::RotateCannon>()->GuiStartCounter_OnStart();
  engine().input().beginFrame();
  engine().input().keyDown(engine::Key::Space);
  engine().frame(kFrame);
  engine().input().beginFrame();
  engine().input().keyUp(engine::Key::Space);
  engine().frame(kFrame);
  engine::Object& popups = object("Popups");
  // The sweet has 4.9 units to travel at 3 units a second, about 98 frames, so 300 is only a limit
  // that keeps a failed catch from looping forever.
  for (int i = 0; i < 300 && Score::Points == 0; ++i) frames(1);
  ASSERT_EQ(Score::Points, 12);
  frames(1);
  // The children are counted unfiltered here, so a second label would show even if it were already
  // being destroyed.
  ASSERT_EQ(popups.children().size(), 1u);
  const engine::Object& shown = *popups.children()[0];
  EXPECT_EQ(shown.getComponent<engine::TextLabel>()->text, "+12");
  // Caught straight below: the label stands right of the cannon, clear of it.
  const game::RewardPopups& maker = *popups.getComponent<game::RewardPopups>();
  EXPECT_GT(shown.transform().position().x, maker.KeepClear.x + maker.KeepClear.width);
  // The extra 0.1 s steps past the end of the label's life, and the empty list then shows that the
  // object was really removed.
  runFor(RewardPopup::kSeconds + 0.1f);
  EXPECT_TRUE(popups.children().empty());
}

}  // namespace
