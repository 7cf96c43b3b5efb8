/*
 * Drives the cannon through a level: setting up, swinging, firing, pulling blocks in, paying,
 * pausing, running out of time and leaving. Scenes come from cannonScene() and block(); after a
 * load, startPlay() must run before keys, swing or clock have any effect. Shots are then fired
 * through the engine's input, and results are read from the cannon's state, the static Score and
 * the clips the silent audio backend recorded. Some requests are raised on the press and others on
 * the release, and each is acted on a frame later, so the number of frames between steps matters.
 */
#include "game/play/rotate_cannon.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/audio/audio.h"
#include "engine/audio/silent_backend.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/render/animator.h"
#include "game/overlay/camera_fade.h"
#include "game/overlay/gui_pause_button.h"
#include "game/overlay/gui_score.h"
#include "game/overlay/gui_start_counter.h"
#include "game/play/cube.h"
#include "game/play/score.h"
#include "tests/support/cannon_scene.h"
#include "tests/support/game_fixture.h"

namespace {

using game::RotateCannon;
using game::Score;

/// A cannon at (0, 5) pointing straight down (180 degrees), its muzzle 1 unit along the barrel,
/// with a camera and a burst template, and the test's blocks.
std::string cannonScene(const std::string& blocks, int levelTime = 60, int target = 50) {
  // The blocks are appended straight after the cannon's objects, so each must bring its own
  // leading comma, and an empty string gives a level without blocks.
  return std::string(R"({"templates": [{"name": "Burst", "components": [{"type": "ParticleEffect"}]}],
    "objects": [
    {"name": "Cam", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
    )") + testing_support::cannonObjects(levelTime, target) + blocks + "]}";
}

// The entry starts with a comma because it always follows the cannon's objects. The extra fields
// go inside the Cube component and need a leading comma too.
std::string block(const std::string& name, const std::string& kind, float x, float y,
                  const std::string& extra = "") {
  return R"(,{"name": ")" + name + R"(", "tag": "Candy", "position": [)" + std::to_string(x) + "," +
         std::to_string(y) + R"(], "components": [{"type": "Cube", "Candy": ")" + kind +
         R"(", "Zvuky": ["block_burst"], "particleExlopsion": "Burst")" + extra +
         R"(}, {"type": "BoxCollider"}, {"type": "AudioSource"}]})";
}

class CannonTest : public testing_support::GameFixture {
 protected:
  RotateCannon& cannon() { return *object("Cannon").getComponent<RotateCannon>(); }
  // The turn about z in degrees: 180 points straight down, and the swing runs between 90 and 270.
  float angle() { return object("Cannon").transform().localRotation().eulerAngles().z; }
  engine::SilentBackend& audio() {
    // The cast is to a reference, so a backend of another kind throws here instead of giving a
    // null pointer.
    return dynamic_cast<engine::SilentBackend&>(engine().module<engine::Audio>()->backend());
  }
  // Counts every recorded start of the clip, so a test can show that a sound did not play a second
  // time.
  int played(const std::string& clip) {
    const auto& p = audio().played();
    return static_cast<int>(std::count_if(p.begin(), p.end(), [&](const auto& r) { return r.clip == clip; }));
  }
  void startPlay() {
    // This is the handler that the end of the countdown calls; calling it directly saves each test
    // the wait.
    cannon().GuiStartCounter_OnStart();
  }
  /// Holds a key for one frame and lets it go the next.
  void tap(engine::Key k) {
    // Two frames pass in all, the first with the key down and the second with it up. A request
    // raised on the press has therefore been acted on when this returns, while one raised on the
    // release still needs another frame.
    engine().input().beginFrame();
    engine().input().keyDown(k);
    engine().frame(kFrame);
    engine().input().beginFrame();
    engine().input().keyUp(k);
    engine().frame(kFrame);
  }
  /// Waits until the frame `pred` holds, at most `seconds`; returns the seconds it took.
  template <class Pred>
  float until(Pred pred, float seconds) {
    // The condition is tested before each frame, so 0 comes back if it already holds. Running out
    // of time is not reported: the caller must check the result itself.
    int n = 0;
    const int limit = static_cast<int>(seconds / kFrame);
    while (!pred() && n < limit) {
      frames(1);
      ++n;
    }
    return static_cast<float>(n) * kFrame;
  }
};

TEST_F(CannonTest, SetUpLoadsTheLevelAndWaitsForTheCountdown) {
  // The statics are first given values that a new level must not keep, so the checks after the
  // load show that setting up really replaces them.
  Score::Points = 99;
  game::GuiScore::IsShowing = true;
  game::GuiPauseButton::IsShowing = true;
  load(cannonScene(block("Sweet", "score", 0, 0), 42, 75));
  EXPECT_EQ(Score::Points, 0);
  EXPECT_EQ(Score::Time, 42);
  EXPECT_EQ(Score::PointsMinInLevel, 75);
  EXPECT_FALSE(game::GuiScore::IsShowing);
  EXPECT_FALSE(game::GuiPauseButton::IsShowing);
  EXPECT_TRUE(engine().platform().keepScreenOn);
  const auto s = cannon().state();
  EXPECT_FALSE(s.allowStartGame);
  EXPECT_TRUE(s.allowRotate);

  const float before = angle();
  // The key stays down for the whole three seconds, so a shot at any moment of the wait would be
  // noticed.
  engine().input().keyDown(engine::Key::Space);  // keys do nothing before the countdown ends
  runFor(3);
  EXPECT_EQ(angle(), before);
  EXPECT_FALSE(cannon().state().isFire);
  EXPECT_EQ(Score::Time, 42) << "the clock waits too";
}

TEST_F(CannonTest, OnGoStartsTheCountdownAndShowsTheOverlay) {
  load(cannonScene(""));
  // The end of the fade only starts the countdown and shows the overlay; play itself begins with
  // the countdown's own handler.
  cannon().CameraFade_OnGo();
  EXPECT_TRUE(game::GuiStartCounter::running());
  EXPECT_EQ(game::GuiStartCounter::StartTime, 3);
  EXPECT_TRUE(game::GuiScore::IsShowing);
  EXPECT_TRUE(game::GuiPauseButton::IsShowing);
}

TEST_F(CannonTest, SwingsBetweenNinetyAndTwoSeventyAtItsSpeed) {
  load(cannonScene(""));
  startPlay();
  frames(1);
  const float a0 = angle();
  frames(60);
  EXPECT_NEAR(angle() - a0, 50, 1.0) << "50 degrees per second, upward first";
  // Both start at the opposite extreme, so the first angle measured replaces them.
  float lo = 360, hi = 0;
  // One sweep of 180 degrees at 50 a second takes 3.6 s and a full round 7.2 s, so 12 s meets both
  // ends wherever the swing starts.
  for (int i = 0; i < 60 * 12; ++i) {
    frames(1);
    lo = std::min(lo, angle());
    hi = std::max(hi, angle());
  }
  EXPECT_NEAR(hi, 270, 1.0);
  EXPECT_NEAR(lo, 90, 1.0);
}

TEST_F(CannonTest, CatchPullsTheBlockInByWeightAndPaysItsPoints) {
  // The sweet lies straight below the cannon. A frame of swing turns the barrel by less than a
  // degree, about 0.09 units at this distance, so the shot still meets the block.
  load(cannonScene(block("Sweet", "score", 0, -1, R"(, "AddPoints": 10, "Weights": 2)")));
  cannon().GuiStartCounter_OnStart();
  // A fire request made in one frame is acted on in the next.
  tap(engine::Key::LeftControl);  // "Fire1"
  ASSERT_TRUE(cannon().state().isFindedObject);
  EXPECT_EQ(cannon().state().held, &object("Sweet"));
  EXPECT_EQ(engine().findByName("Player")->getComponent<engine::Animator>()->getInteger("Run"), 1);
  EXPECT_FALSE(object("Beam").activeSelf());
  frames(1);
  EXPECT_TRUE(object("Beam").activeSelf()) << "the beam shows from the frame after the shot";

  // From y = -1 to within 0.1 of the muzzle at y = 4: 4.9 units at 2 x 1.5 = 3 units a second.
  const float took = until([&] { return Score::Points != 0; }, 5);
  EXPECT_EQ(Score::Points, 10);
  EXPECT_NEAR(took, 4.9f / 3.0f, 0.05f);
  // The points are paid first; the block's removal is checked a frame later.
  frames(1);
  EXPECT_FALSE(exists("Sweet")) << "paid blocks leave at once";
  EXPECT_EQ(played("points_gain"), 1);
  EXPECT_EQ(played("beam"), 1) << "the beam sound plays once per shot";
  const auto s = cannon().state();
  EXPECT_TRUE(s.allowRotate);
  EXPECT_FALSE(s.isFindedObject);
}

TEST_F(CannonTest, AMissShowsTheBeamForASecondAndHoldsTheSwing) {
  load(cannonScene(""));
  startPlay();
  frames(1);
  tap(engine::Key::Return);  // "Submit" raises the request on release...
  EXPECT_FALSE(cannon().state().isFire);
  frames(1);  // ...the shot starts in the next frame...
  EXPECT_TRUE(cannon().state().isFire);
  frames(1);  // ...and its beam shows in the one after
  EXPECT_TRUE(object("Beam").activeSelf());
  // The angle is compared exactly, as a held swing does not move at all. The first wait stays
  // inside the second of holding and the next one goes past it.
  const float held = angle();
  runFor(0.9f);
  EXPECT_EQ(angle(), held) << "the swing stands still for the second after a shot";
  EXPECT_TRUE(object("Beam").activeSelf());
  runFor(0.3f);
  EXPECT_NE(angle(), held);
  EXPECT_FALSE(object("Beam").activeSelf());
  EXPECT_EQ(played("beam"), 1);
}

TEST_F(CannonTest, ANewPressFiresAgainRightAfterAMiss) {
  load(cannonScene(""));
  startPlay();
  frames(1);
  tap(engine::Key::Return);
  // The first frame starts the shot and the next resolves it, since nothing is in its way; the
  // beam stays on for show.
  frames(2);
  EXPECT_TRUE(cannon().state().allowRotate) << "a miss resolves at once";
  auto& player = *object("Player").getComponent<engine::Animator>();
  EXPECT_EQ(player.getInteger("Run"), 0);
  tap(engine::Key::Return);
  frames(1);
  EXPECT_EQ(player.getInteger("Run"), 1) << "the second shot is out while the first beam shows";
  EXPECT_FALSE(cannon().state().allowRotate);
  // Two shots but one sound: the first beam has not gone off in between.
  EXPECT_EQ(played("beam"), 1) << "the beam sound re-arms only once the beam is off";
}

TEST_F(CannonTest, ExplosiveBlockIsHeldTwoSecondsThenBurstsAndPaysNothing) {
  // "Near" begins 1.5 units from the bomb, well inside the burst's reach of three units.
  load(cannonScene(block("Bomb", "explosion", 0, -1, R"(, "Weights": 5)") +
                   block("Near", "score", 2, -1, R"(, "Weights": 5)")));
  startPlay();
  tap(engine::Key::Space);
  ASSERT_EQ(cannon().state().held, &object("Bomb"));
  // The wait ends just short of the two seconds of holding, and the next one passes them.
  runFor(1.9f);
  EXPECT_EQ(object("Bomb").transform().position().y, -1) << "explosive blocks are not pulled";
  EXPECT_EQ(object("Bomb").transform().localScale().x, 1);
  runFor(0.2f);
  EXPECT_FALSE(exists("Bomb")) << "burst, then removed at once by the cannon";
  // The neighbour is only shrunk at this point: the cannon removes the block it holds at once, but
  // other knocked-out blocks stay for their own two seconds.
  EXPECT_EQ(object("Near").transform().localScale().x, 0) << "its neighbour is knocked out";
  EXPECT_EQ(Score::Points, 0);
  EXPECT_EQ(played("burst"), 1);
}

TEST_F(CannonTest, ARequestDuringAHoldIsDroppedWhenTheHoldEnds) {
  load(cannonScene(block("Bomb", "explosion", 0, -1)));
  startPlay();
  tap(engine::Key::Space);
  // Half a second into the two-second hold, so the new request cannot be acted on yet.
  runFor(0.5f);
  engine().input().beginFrame();
  engine().input().keyDown(engine::Key::LeftControl);
  engine().frame(kFrame);
  EXPECT_TRUE(cannon().state().isFireButtonPressed) << "pending while the shot is out";
  engine().input().beginFrame();
  engine().input().keyUp(engine::Key::LeftControl);
  runFor(2);
  EXPECT_FALSE(cannon().state().isFireButtonPressed);
  // Had the request been kept, a second shot would have followed the hold and the beam would have
  // sounded twice.
  EXPECT_EQ(played("beam"), 1);
}

struct BonusCase {
  const char* name;
  bool wantTime;
};

class BonusDraw : public CannonTest, public ::testing::WithParamInterface<BonusCase> {};

TEST_P(BonusDraw, SixToNinePayTimeZeroToFivePoints) {
  load(cannonScene(block("Gift", "bonus", 0, 3, R"(, "AddPoints": 15, "AddTime": 7, "Weights": 2)")));
  // Find a seed whose first draw falls on the wanted side, then catch.
  std::uint64_t seed = 1;
  // The probe makes the same draw from 0 to 9 as the catch will, so any seed it accepts leads the
  // real generator to the wanted side.
  for (;; ++seed) {
    engine::Random probe(seed);
    if ((probe.range(0, 10) >= 6) == GetParam().wantTime) break;
  }
  // Seeding after the load keeps draws made while loading from using up the number that was looked
  // for.
  engine().random().seed(seed);
  startPlay();
  tap(engine::Key::Space);
  until([&] { return !exists("Gift"); }, 2);
  if (GetParam().wantTime) {
    // The starting 60 plus 7. The gift lies one unit from the muzzle and is in after about 0.3 s,
    // before the clock's first tick could take a second off.
    EXPECT_EQ(Score::Time, 67);
    EXPECT_EQ(Score::Points, 0);
    EXPECT_EQ(played("time_gain"), 1);
  } else {
    EXPECT_EQ(Score::Points, 15);
    EXPECT_EQ(Score::Time, 60);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, BonusDraw,
                         ::testing::Values(BonusCase{"Time", true}, BonusCase{"Points", false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(CannonTest, TimeBlockAddsSecondsAndPlaysTheGainSound) {
  load(cannonScene(block("Glass", "time", 0, 3, R"(, "AddTime": 5, "Weights": 2)")));
  startPlay();
  tap(engine::Key::Space);
  until([&] { return !exists("Glass"); }, 2);
  // The starting 60 plus 5; as with the gift, the short pull ends before the first tick.
  EXPECT_EQ(Score::Time, 65);
  EXPECT_EQ(played("time_gain"), 1);
}

TEST_F(CannonTest, TheClockTicksEveryFiftySecondPhysicsStep) {
  load(cannonScene(""));
  startPlay();
  // One physics step a frame: 51 steps fill the accumulator past one second, the 52nd ticks.
  frames(51, 0.02f);
  EXPECT_EQ(Score::Time, 60);
  frames(1, 0.02f);
  EXPECT_EQ(Score::Time, 59);
  // The second tick needs all 52 steps again, so what was left over from the first is not carried
  // on. A second of the level's clock is thus 1.04 s of game time.
  frames(51, 0.02f);
  EXPECT_EQ(Score::Time, 59);
  frames(1, 0.02f);
  EXPECT_EQ(Score::Time, 58);
}

TEST_F(CannonTest, TimeZeroStopsPlayAndPlaysTheOutcome) {
  // A level of two seconds with target 0, and a sweet well out of the cannon's line that is never
  // caught.
  load(cannonScene(block("Sweet", "score", 8, -5), 2, 0));
  startPlay();
  // Two ticks of 1.04 s end at 2.08 s, so the clock has reached zero with some time to spare.
  runFor(2.5f);
  EXPECT_EQ(Score::Time, 0);
  const auto s = cannon().state();
  EXPECT_FALSE(s.allowStartGame);
  EXPECT_FALSE(s.allowRotate);
  ASSERT_FALSE(audio().played().empty());
  EXPECT_EQ(audio().played().back().clip, "level_won") << "target 0 is reached with 0 points";
  EXPECT_EQ(audio().played().back().kind, engine::SilentBackend::Kind::Play);
  // From here neither the swing nor a key may change anything: the shot must not turn the cannon
  // and the back key must not leave the scene.
  const float at = angle();
  tap(engine::Key::Space);
  tap(engine::Key::Escape);
  frames(2);
  EXPECT_EQ(angle(), at);
  EXPECT_EQ(engine().sceneName(), "Test") << "the back keys only leave while play runs";
}

TEST_F(CannonTest, PauseTogglesTheTimeScaleAndMuteTheVolume) {
  load(cannonScene(""));
  auto& audioModule = *engine().module<engine::Audio>();
  // Full volume at first makes the difference visible: 1 goes to 0 and comes back as 0.5, not as
  // the volume before muting.
  audioModule.setMasterVolume(1);
  cannon().GuiPauseButton_OnClickedPause();
  EXPECT_FLOAT_EQ(engine().time().timeScale, 0.001f);
  EXPECT_TRUE(game::GuiPauseButton::IsPause);
  cannon().GuiPauseButton_OnClickedPause();
  EXPECT_FLOAT_EQ(engine().time().timeScale, 1);
  EXPECT_FALSE(game::GuiPauseButton::IsPause);

  cannon().GuiPauseButton_OnClickedMute();
  EXPECT_EQ(audioModule.masterVolume(), 0);
  cannon().GuiPauseButton_OnClickedMute();
  EXPECT_EQ(audioModule.masterVolume(), 0.5f) << "unmuting always gives half volume";
}

TEST_F(CannonTest, ALevelThatEndsPausedStaysPaused) {
  // The pause button stays over the outcome panel, and resumes it like any pause.
  load(cannonScene(block("Sweet", "score", 8, -5)));
  startPlay();
  cannon().GuiPauseButton_OnClickedPause();
  // The end of the level is given to the cannon directly, because the clock would hardly move
  // while paused.
  cannon().Score_OnTimeZero(0, 0);
  EXPECT_FLOAT_EQ(engine().time().timeScale, 0.001f);
  EXPECT_TRUE(game::GuiPauseButton::IsPause);
  cannon().GuiPauseButton_OnClickedPause();
  EXPECT_FLOAT_EQ(engine().time().timeScale, 1);
  EXPECT_FALSE(game::GuiPauseButton::IsPause);
}

TEST_F(CannonTest, PausedClockStandsStillForAMinuteOfFrames) {
  load(cannonScene(block("Sweet", "score", 8, -5)));
  startPlay();
  cannon().GuiPauseButton_OnClickedPause();
  // A minute at a thousandth is 0.06 s of game time, three physics steps out of the 52 that a tick
  // needs.
  runFor(60);
  EXPECT_EQ(Score::Time, 60);
}

TEST_F(CannonTest, LeavingWhilePausedRestoresTheTimeScale) {
  load(cannonScene(""));
  cannon().GuiPauseButton_OnClickedPause();
  cannon().GuiPauseButton_OnClickedMenu();
  // The scene changes as frames run, not inside the click. The time scale belongs to the engine
  // and outlives the scene, so without being restored it would slow the menu as well.
  frames(2);
  EXPECT_EQ(engine().sceneName(), "Menu");
  EXPECT_FLOAT_EQ(engine().time().timeScale, 1);
  EXPECT_FALSE(game::GuiPauseButton::IsPause);
}

// Pausing changes none of the level's keys: the back keys leave, and "Submit" and space still
// start a shot, which then runs at the paused pace.
class CannonKeys : public CannonTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CannonKeys, BackKeysLeaveForTheMenu) {
  // Each key gets a freshly loaded level, because the one before it has left for the menu.
  for (engine::Key k : {engine::Key::Escape, engine::Key::Backspace, engine::Key::LeftArrow,
                        engine::Key::JoystickButton6}) {
    load(cannonScene(""));
    startPlay();
    if (GetParam()) cannon().GuiPauseButton_OnClickedPause();
    tap(k);
    frames(1);
    EXPECT_EQ(engine().sceneName(), "Menu") << engine::keyName(k);
  }
}

TEST_P(CannonKeys, SubmitAndSpaceStartAShot) {
  // Control asks for the shot on the press and Return on the release, so the frames after the tap
  // leave room for both.
  for (engine::Key k : {engine::Key::Return, engine::Key::KeypadEnter, engine::Key::Space,
                        engine::Key::LeftControl, engine::Key::JoystickButton0}) {
    load(cannonScene(""));
    startPlay();
    if (GetParam()) cannon().GuiPauseButton_OnClickedPause();
    tap(k);
    frames(3);  // a request raised on the release is acted on in the next frame
    EXPECT_TRUE(cannon().state().isFire) << engine::keyName(k) << ": a shot is out";
  }
}

INSTANTIATE_TEST_SUITE_P(PausedOrNot, CannonKeys, ::testing::Bool(),
                         [](const auto& p) { return p.param ? "Paused" : "Running"; });

TEST_F(CannonTest, OneFingerFiresOnceHoweverLongItStays) {
  load(cannonScene(""));
  // Touches come with a finger's number: the first finger stays down for three seconds, and only a
  // new touch with another number may fire again.
  engine().platform().touchScreen = true;
  startPlay();
  engine().input().beginFrame();
  engine().input().touchBegan(1, 100, 100);
  engine().frame(kFrame);
  runFor(3);  // finger still down through the shot and beyond
  EXPECT_EQ(played("beam"), 1);
  engine().input().beginFrame();
  engine().input().touchEnded(1, 100, 100);
  engine().frame(kFrame);
  frames(1);
  engine().input().beginFrame();
  engine().input().touchBegan(2, 100, 100);
  engine().frame(kFrame);
  frames(2);
  EXPECT_EQ(played("beam"), 2);
}

TEST_F(CannonTest, HandlersLeaveTheEventsWithTheScene) {
  // The events are static and outlive a scene, so the counts are taken before the load and later
  // ones are compared with them.
  const std::size_t zero = Score::OnTimeZero.count();
  const std::size_t go = game::CameraFade::OnGo.count();
  load(cannonScene(""));
  EXPECT_EQ(Score::OnTimeZero.count(), zero + 1);
  EXPECT_EQ(game::CameraFade::OnGo.count(), go + 1);
  load(cannonScene(""));  // reload: the old cannon leaves, the new one joins
  // Still one more than at the start: a handler left behind by the old cannon would make it two,
  // and would be called for an object that has gone.
  EXPECT_EQ(Score::OnTimeZero.count(), zero + 1);
  EXPECT_EQ(game::GuiPauseButton::OnClickedPause.count(), 1u);
  // Leaving for a scene without a cannon must bring the counts back to where they began.
  engine().loadScene("Menu");
  frames(1);
  EXPECT_EQ(Score::OnTimeZero.count(), zero);
  EXPECT_EQ(game::CameraFade::OnGo.count(), go);
  EXPECT_EQ(Score::OnScoreComplied.count(), 0u);
}

/// The cannon's scene with one of its references changed: `from` (as cannonObjects writes it)
/// becomes `to`.
std::string cannonSceneWith(const std::string& from, const std::string& to) {
  // Only the first match is replaced. A text that is not found throws, so a change in how
  // cannonObjects writes the scene cannot leave a case quietly testing an intact cannon.
  std::string scene = cannonScene("");
  const auto at = scene.find(from);
  if (at == std::string::npos) throw std::logic_error("no " + from + " in the cannon's scene");
  return scene.replace(at, from.size(), to);
}

// One broken reference: the text to replace and its replacement, then the field that the message
// must name and a part of the reason it must give. PrintTo makes the test framework show a case by
// its name alone.
struct Miswired {
  const char* name;
  std::string from, to;
  std::string field, why;
  friend void PrintTo(const Miswired& m, std::ostream* os) { *os << m.name; }
};

class MiswiredCannon : public CannonTest, public ::testing::WithParamInterface<Miswired> {};

// A cannon follows its parts every frame of play: one left out is a load error naming the
// file, the object and the field, not a failure logged on each frame.
TEST_P(MiswiredCannon, IsRefusedAtLoadInOneLine) {
  const Miswired& m = GetParam();
  try {
    (void)runtime().loader().readText(cannonSceneWith(m.from, m.to), "Level7.json");
    // Reaching this line means the scene was accepted. Only a SceneError counts as the refusal; an
    // exception of another type is not caught and fails the test.
    FAIL() << "loaded";
  } catch (const engine::SceneError& e) {
    const std::string what = e.what();
    // The file name is just the label passed along with the text, so it must come back unchanged
    // at the start of the message.
    EXPECT_THAT(what, ::testing::StartsWith("Level7.json: object 'Cannon', field 'RotateCannon." +
                                            m.field + "': "));
    EXPECT_THAT(what, ::testing::HasSubstr(m.why));
    EXPECT_EQ(what.find('\n'), std::string::npos);
  }
}

// A field may be left out, be null, or name an object without the needed component. The first two
// must give the same "not set". Where a field is left out, its comma goes with it, so the text
// stays valid JSON and the refusal is about the reference.
INSTANTIATE_TEST_SUITE_P(
    Cases, MiswiredCannon,
    ::testing::Values(
        Miswired{"NoMuzzle", R"("StartTransform": "Cannon/Muzzle", )", "", "StartTransform",
                 "not set"},
        Miswired{"NullMuzzle", R"("StartTransform": "Cannon/Muzzle")", R"("StartTransform": null)",
                 "StartTransform", "not set"},
        Miswired{"NoBarrelEnd", R"("EndTransform": "Cannon/End", )", "", "EndTransform", "not set"},
        Miswired{"NoBeam", R"("Laser": "Cannon/Muzzle/Beam",)", "", "Laser", "not set"},
        Miswired{"ABeamThatIsNoBolt", R"("Laser": "Cannon/Muzzle/Beam")",
                 R"("Laser": "Cannon/End")", "Laser",
                 "'Cannon/End' has no LightningBolt component"},
        Miswired{"NoPlayer", R"("Player": "Player", )", "", "Player", "not set"},
        Miswired{"APlayerThatDoesNotMove", R"("Player": "Player")", R"("Player": "BeamEnd")",
                 "Player", "'BeamEnd' has no Animator component"},
        Miswired{"NoLever", R"("Paka": "Lever", )", "", "Paka", "not set"},
        Miswired{"NullLever", R"("Paka": "Lever")", R"("Paka": null)", "Paka", "not set"},
        Miswired{"NoSparkle", R"(, "hviezdicky": "Sparkle")", "", "hviezdicky", "not set"}),
    [](const auto& c) { return std::string(c.param.name); });

}  // namespace
