/*
 * Tests the caption board at three levels: the placing of boxes by itself, the board in a running
 * game, and the words that a cannon's shots and bombs send to it. Captions enter through say(),
 * and the tests read them back as what is on screen (shown), what was said (history) and what is
 * drawn (drawList). These differ on purpose: a caption can be held but not drawn, or gone from the
 * screen and still in the history. The setting is off by default, so tests that expect words turn
 * it on first.
 */
#include "game/access/caption_board.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/draw/draw_list.h"
#include "engine/input/input.h"
#include "game/overlay/gui_pause_button.h"
#include "game/overlay/gui_score.h"
#include "game/play/rotate_cannon.h"
#include "game/play/score.h"
#include "tests/support/cannon_scene.h"
#include "tests/support/game_fixture.h"

namespace {

using engine::Rect;
using engine::Vec2;
using game::CaptionBoard;

// The comparisons are strict, so boxes that only share an edge count as apart: one from x = 0 to
// 10 and one from 10 to 20 do not overlap.
bool overlaps(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Edges count as inside here, so a caption may sit flush against the border of the screen.
bool inside(const Rect& r, const Rect& screen) {
  return r.x >= screen.x && r.y >= screen.y && r.x + r.width <= screen.x + screen.width &&
         r.y + r.height <= screen.y + screen.height;
}

// --- placement ------------------------------------------------------------------------------

struct Crowd {
  const char* name;
  Rect screen;
  std::vector<Vec2> wishes;  // one caption each, placed in this order
  std::vector<Rect> keepOut;
};

class CaptionPlacement : public testing::TestWithParam<Crowd> {};

// Each caption goes where the ones before it and the keep-out leave room: never over another,
// never over what is kept clear, always whole on the screen, and near its wish when it can be.
TEST_P(CaptionPlacement, CaptionsAtOnceStayApartClearAndOnTheScreen) {
  const Crowd& c = GetParam();
  const Vec2 size = CaptionBoard::bandSize("\u266A Catch +10", 24);
  // Starts as the keep-out and gains every placed caption, so each new box is checked against both
  // kinds of obstacle; placed holds the captions alone.
  std::vector<Rect> blocked = c.keepOut;
  std::vector<Rect> placed;
  for (const Vec2& wish : c.wishes) {
    const auto box = CaptionBoard::place(wish, size, c.screen, blocked);
    // Must be an ASSERT: the lines below dereference the box, and placed.front() after the loop
    // needs at least one entry.
    ASSERT_TRUE(box) << "room for caption " << placed.size() + 1;
    EXPECT_TRUE(inside(*box, c.screen)) << box->x << "," << box->y;
    for (const Rect& b : blocked) EXPECT_FALSE(overlaps(*box, b)) << box->x << "," << box->y;
    placed.push_back(*box);
    blocked.push_back(*box);
  }
  // The first one stands right on its wish when nothing is in the way there.
  const Vec2 first = c.wishes.front();
  const Rect& box = placed.front();
  // The rectangle tested is twice the band in each direction, so the wish must lie a full band
  // away from every edge, though a centred band needs only half. With a wish of (0, 0) on the
  // screen that starts at (100, 50), the rectangle begins left of the screen and the centre is not
  // checked.
  if (inside({first.x - size.x, first.y - size.y, 2 * size.x, 2 * size.y}, c.screen) &&
      c.keepOut.empty()) {
    EXPECT_NEAR(box.x + box.width / 2, first.x, 0.01f);
    EXPECT_NEAR(box.y + box.height / 2, first.y, 0.01f);
  }
}

// In the cannon case the three keep-out boxes join into one strip, x from 640 to 1372 and y from 0
// to 260, and every wish falls within it, so each caption has to move out.
INSTANTIATE_TEST_SUITE_P(
    Crowds, CaptionPlacement,
    testing::Values(
        Crowd{"SixOnOneSpot", {0, 0, 1280, 720}, std::vector<Vec2>(6, Vec2{640, 300}), {}},
        Crowd{"IntoTheCornerUnderTheHud",
              {0, 0, 1280, 720},
              std::vector<Vec2>(5, Vec2{0, 0}),
              {{0, 0, 573, 167}, {1000, 0, 280, 113}}},
        Crowd{"AroundTheCannon",
              {0, 0, 1920, 1080},
              {{960, 150}, {960, 150}, {960, 200}, {900, 180}},
              {{828, 0, 356, 260}, {640, 0, 188, 260}, {1184, 0, 188, 260}}},
        Crowd{"WishesOffTheScreen",
              {0, 0, 800, 600},
              {{-500, 5000}, {2000, -40}, {-1, -1}, {400, 10000}},
              {}},
        Crowd{"AnOffsetScreen", {100, 50, 640, 360}, std::vector<Vec2>(4, Vec2{0, 0}), {}}),
    [](const testing::TestParamInfo<Crowd>& p) { return std::string(p.param.name); });

TEST(CaptionPlacementRoom, NoRoomGivesNoPlaceRatherThanAnOverlap) {
  const Rect screen{0, 0, 320, 80};
  const Vec2 size = CaptionBoard::bandSize("\u266A Miss", 20);
  std::vector<Rect> blocked;
  int placed = 0;
  // Each pass blocks the box it was just given, so the screen fills until place() returns nothing.
  // The limit of 20 ends the test if that never happens.
  while (const auto box = CaptionBoard::place({160, 40}, size, screen, blocked)) {
    blocked.push_back(*box);
    ASSERT_LT(++placed, 20);
  }
  EXPECT_GE(placed, 1);
  // Nothing is blocked in this call, so the refusal comes from the width alone: 400 against a
  // screen of 320.
  EXPECT_FALSE(CaptionBoard::place({160, 40}, {400, 30}, screen, {})) << "wider than the screen";
}

// --- the board in a running game -------------------------------------------------------------

class CaptionBoardTest : public testing_support::GameFixture {
 protected:
  // The viewport is fixed before the scene loads, so the positions and boxes in these tests can be
  // read against a screen of 1280x720.
  CaptionBoardTest() {
    engine().platform().viewport = engine::Viewport::fit(1280, 720);
    load(R"({"objects": [{"name": "Cam", "tag": "MainCamera", "position": [0, 0, -10],
              "components": [{"type": "Camera", "orthographicSize": 7.5}]}]})");
  }
  CaptionBoard& board() { return *CaptionBoard::find(engine()); }
  void captions(bool on) {
    game::SettingValues v = settings().Values();
    v.play.captions = on;
    settings().Change(v);
  }
  // Adds the result of the comparison, 1 or 0, for each command, which counts the commands of that
  // kind.
  int commands(engine::DrawCommand::Kind kind) {
    int n = 0;
    for (const auto& c : board().drawList().commands) n += c.kind == kind;
    return n;
  }
};

TEST_F(CaptionBoardTest, OffByDefaultItShowsAndListsNothing) {
  board().say("\u266A Miss", {640, 300});
  frames(2);
  EXPECT_TRUE(board().shown().empty());
  EXPECT_TRUE(board().history().empty());
  EXPECT_TRUE(board().drawList().commands.empty());
}

TEST_F(CaptionBoardTest, ABandWithTextFadesInAndOutOverASecondAndAHalf) {
  captions(true);
  board().say("\u266A Miss", {640, 300});
  ASSERT_EQ(board().shown().size(), 1u);
  EXPECT_EQ(board().shown()[0].alpha, 0) << "it fades in";
  frames(1);
  EXPECT_EQ(commands(engine::DrawCommand::Kind::FillRect), 1);
  ASSERT_EQ(commands(engine::DrawCommand::Kind::Text), 1);
  // Index 1 also fixes the drawing order: the band comes first and the words go on top of it.
  EXPECT_EQ(board().drawList().commands[1].text, "\u266A Miss");
  runFor(0.5f);
  EXPECT_FLOAT_EQ(board().shown().at(0).alpha, 1);
  runFor(0.8f);
  ASSERT_EQ(board().shown().size(), 1u);
  EXPECT_LT(board().shown()[0].alpha, 0.5f) << "fading out";
  // By now about 1.6 s have passed (one frame, then 0.5, 0.8 and 0.3), just beyond the second and
  // a half a caption lasts.
  runFor(0.3f);
  EXPECT_TRUE(board().shown().empty());
  EXPECT_TRUE(board().drawList().commands.empty());
  EXPECT_EQ(board().history(), (std::deque<std::string>{"\u266A Miss"})) << "the record stays";
}

// At half speed the clock's seconds come twice as far apart, and so the words last twice as long.
TEST_F(CaptionBoardTest, ASlowerGameShowsThemLonger) {
  captions(true);
  engine().time().timeScale = 0.5f;
  board().say("\u266A 3 s left", {200, 200});
  // At half speed 1.5 s of game time take 3 s, so the caption is still there after 2.5 and gone
  // after 3.1.
  runFor(2.5f);
  EXPECT_EQ(board().shown().size(), 1u);
  runFor(0.6f);
  EXPECT_TRUE(board().shown().empty());
}

TEST_F(CaptionBoardTest, ACountdownChangesItsNumberInPlace) {
  captions(true);
  // The third argument is a key: a later say() with the same key rewrites that caption where it
  // stands instead of adding one. Repeating the same words under the key adds nothing to the
  // history either.
  board().say("5 s left", {200, 200}, "clock");
  const Rect first = board().shown().at(0).box;
  runFor(0.5f);
  board().say("5 s left", {200, 200}, "clock");  // the same words again: nothing new
  board().say("4 s left", {200, 200}, "clock");
  ASSERT_EQ(board().shown().size(), 1u);
  EXPECT_EQ(board().shown()[0].text, "4 s left");
  EXPECT_EQ(board().shown()[0].box, first);
  EXPECT_GT(board().shown()[0].alpha, 0.9f) << "no second fade-in";
  board().say("Miss", {200, 200});
  EXPECT_EQ(board().shown().size(), 2u) << "another key stacks beside it";
  EXPECT_EQ(board().history(), (std::deque<std::string>{"5 s left", "4 s left", "Miss"}));
}

TEST_F(CaptionBoardTest, TheRecordKeepsTheLastFiftyAndTheScreenAtMostSix) {
  captions(true);
  // Sixty are said and fifty kept, so the oldest left is number 10. No frame runs in between, so
  // it is the limit on how many show, not their age, that removes the earlier ones.
  for (int i = 0; i < 60; ++i) board().say("Catch +" + std::to_string(i), {640, 360});
  ASSERT_EQ(board().history().size(), CaptionBoard::kHistory);
  EXPECT_EQ(board().history().front(), "Catch +10");
  EXPECT_EQ(board().history().back(), "Catch +59");
  const auto shown = board().shown();
  ASSERT_EQ(shown.size(), CaptionBoard::kMaxShown);
  EXPECT_EQ(shown.back().text, "Catch +59");
  for (std::size_t i = 0; i < shown.size(); ++i)
    for (std::size_t j = i + 1; j < shown.size(); ++j)
      EXPECT_FALSE(overlaps(shown[i].box, shown[j].box)) << i << " and " << j;
}

TEST_F(CaptionBoardTest, ThePauseHoldsThemUnseenAndTurningOffTakesThemAway) {
  captions(true);
  board().say("Boom!", {640, 360});
  // This flag is static and outlives the scene, so the test sets it back itself further down.
  game::GuiPauseButton::IsPause = true;
  // Three seconds is twice a caption's life, so one that is still held has not aged during the
  // pause.
  runFor(3);
  EXPECT_EQ(board().shown().size(), 1u) << "held while paused";
  EXPECT_TRUE(board().drawList().commands.empty()) << "the pause screen is not covered";
  game::GuiPauseButton::IsPause = false;
  frames(1);
  EXPECT_EQ(commands(engine::DrawCommand::Kind::Text), 1);
  captions(false);
  frames(1);
  EXPECT_TRUE(board().shown().empty());
  EXPECT_TRUE(board().drawList().commands.empty());
}

TEST_F(CaptionBoardTest, TheHudStaysClearAndANewSceneTakesThemAway) {
  captions(true);
  game::GuiScore::IsShowing = true;
  game::GuiPauseButton::IsShowing = true;
  // The HUD's corner, in the overlay's design space of 1920x1080, is two thirds as large here.
  const Rect hud{0, 0, 860.0f * 1280 / 1920, 250.0f * 720 / 1080};
  // Each wish lies inside the HUD's corner, so the captions must be moved. They carry no key, so
  // the same words said four times make four entries in the history.
  for (int i = 0; i < 4; ++i) board().say("3 s left", {20, 20});
  for (const auto& s : board().shown()) EXPECT_FALSE(overlaps(s.box, hud)) << s.box.y;
  // The board outlives the scene: loading clears what is on screen but leaves the history.
  load(R"({"objects": [{"name": "Cam", "tag": "MainCamera",
            "components": [{"type": "Camera"}]}]})");
  EXPECT_TRUE(board().shown().empty());
  EXPECT_EQ(board().history().size(), 4u);
}

// --- what the cannon's sounds say ------------------------------------------------------------

class CannonCaptionsTest : public CaptionBoardTest {
 protected:
  // The Burst template must be in the scene because the blocks name it as their particle effect.
  // The start handler is called after the load, on the new cannon, so play begins without a
  // countdown.
  void loadCannon(const std::string& blocks) {
    load(std::string(
             R"({"templates": [{"name": "Burst", "components": [{"type": "ParticleEffect"}]}],
      "objects": [{"name": "Cam", "tag": "MainCamera", "position": [0, 0, -10],
        "components": [{"type": "Camera", "orthographicSize": 7.5}]},)") +
         testing_support::cannonObjects() + blocks + "]}");
    object("Cannon").getComponent<game::RotateCannon>()->GuiStartCounter_OnStart();
  }
  // extra is pasted inside the Cube component after its last field, so it must begin with a comma,
  // as in the sour block's points and weight.
  static std::string block(const std::string& kind, const std::string& extra = "") {
    return R"(,{"name": "Block", "tag": "Candy", "position": [0, 0],
      "components": [{"type": "Cube", "Candy": ")" +
           kind + R"(", "Zvuky": ["block_burst"], "particleExlopsion": "Burst")" + extra +
           R"(}, {"type": "BoxCollider"}, {"type": "AudioSource"}]})";
  }
  // One shot takes two frames, the key going down in the first and up in the second.
  void fire() {
    engine().input().beginFrame();
    engine().input().keyDown(engine::Key::Space);
    engine().frame(kFrame);
    engine().input().beginFrame();
    engine().input().keyUp(engine::Key::Space);
    engine().frame(kFrame);
  }
  std::vector<std::string> said() { return {board().history().begin(), board().history().end()}; }
};

TEST_F(CannonCaptionsTest, AHeldBombCountsDownItsFuseAndBurstsInItsPlace) {
  captions(true);
  loadCannon(block("explosion"));
  fire();
  runFor(2.5f);
  // The whole history is compared, so any other caption, or one said twice, would fail the test as
  // well.
  EXPECT_EQ(said(),
            (std::vector<std::string>{"\u266A Fuse 2 s", "\u266A Fuse 1 s", "\u266A Boom!"}));
  ASSERT_EQ(board().shown().size(), 1u) << "the burst took the fuse's place";
}

TEST_F(CannonCaptionsTest, ASourCatchSaysThePointsLostAndAnEmptyShotAMiss) {
  captions(true);
  loadCannon(block("score", R"(, "AddPoints": -5, "Weights": 20)"));
  fire();
  runFor(1.5f);
  EXPECT_EQ(said(), (std::vector<std::string>{"\u266A Sour -5"}));
  runFor(0.5f);
  fire();  // the block is gone: the beam meets nothing, and shows so the frame after
  frames(1);
  EXPECT_EQ(said().back(), "\u266A Miss");
}

// No shot is fired: this block's fuse runs by itself once play starts. Its delay is 5, yet the
// exact list begins at 3 s, which shows that the earlier seconds pass without a caption.
TEST_F(CannonCaptionsTest, ATimerBombSaysItsLastThreeSecondsInTheLanguageOfTheMoment) {
  captions(true);
  language().Apply("fr");
  loadCannon(block("autoExplosion", R"(, "ExplosionDelay": 5)"));
  runFor(4.5f);
  EXPECT_EQ(said(), (std::vector<std::string>{"\u266A Mèche 3 s", "\u266A Mèche 2 s",
                                              "\u266A Mèche 1 s", "\u266A Boum !"}));
}

}  // namespace
