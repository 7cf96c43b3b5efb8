/*
 * Plays one level as a set of flags that update reads in a fixed order. A press sets
 * isFireButtonPressed, scanIsfire turns it into a shot and casts the ray, then moveObjectToCannon
 * and DrawLaserOn work on the result frame by frame until allowRotateWithDelay clears the shot and
 * frees the cannon. Points and time go out through Score and come back as its events, which play
 * clips, show captions and end the level. Nothing moves or fires until GuiStartCounter_OnStart
 * sets allowStartGame.
 */
#include "game/play/rotate_cannon.h"

#include <cassert>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/animator.h"
#include "engine/render/line_renderer.h"
#include "game/access/aim_line.h"
#include "game/access/caption_cues.h"
#include "game/access/fire_gate.h"
#include "game/custom/custom_play.h"
#include "game/overlay/camera_fade.h"
#include "game/overlay/gui_pause_button.h"
#include "game/overlay/gui_score.h"
#include "game/overlay/gui_start_counter.h"
#include "game/play/cube.h"
#include "game/play/lightning_bolt.h"
#include "game/play/score.h"
#include "game/progress/control_slots.h"
#include "game/progress/settings.h"
#include "game/replay/ghost_run.h"
#include "game/stats/play_stats.h"

namespace game {
namespace {

using Click = GuiPauseButton::ClickAction;

// How far below the muzzle a pulled block already counts as arrived: with the muzzle at y = 4,
// anything above 3.9.
constexpr float kArrivalSlack = 0.1f;
// Scales Cube::Weights into pull speed: a block with Weights 2 closes in at 3 units per second of
// game time.
constexpr float kPullFactor = 1.5f;
// Longest time in game seconds that the figures hold their firing pose; a shot that ends sooner
// cuts it short.
constexpr float kFireAnimationTime = 0.4f;
constexpr float kClockSecond = 1.0f;

// Both tags can be caught, but Score::AddTime looks for "Candy" alone when it decides whether the
// level is over, so leftover "CandyEnemy" blocks do not keep a level going.
bool isCandy(const engine::Object& o) { return o.compareTag("Candy") || o.compareTag("CandyEnemy"); }

/// One of the cannon's parts: the scene's load refuses a cannon that leaves one out, and they
/// live as long as the cannon.
engine::Object& part(const engine::ObjectRef& ref) {
  engine::Object* o = ref.get();
  assert(o && "the cannon's scene names all of its parts");
  return *o;
}

/// Moves the beam's far end; a beam that has none says so itself when it is drawn.
void aim(LightningBolt& beam, const engine::Vec3& at) {
  if (engine::Object* end = beam.target.get()) end->transform().setPosition(at);
}

}  // namespace

// --- set-up and teardown ----------------------------------------------------------------------

void RotateCannon::start() {
  const PlayOptions options = playOptionsOf(engine());
  // The pace must take LevelTime before it is asked for the starting seconds. Points and Time are
  // assigned directly, so this reset raises no score event.
  pace_.begin(options, LevelTime);
  Score::Points = 0;
  Score::Time = pace_.startSeconds();
  // The level runs at the player's speed from its start: the countdown and play alike.
  engine().time().timeScale = LevelPace::timeScale(options);
  allowStartGame = false;
  allowRotate = true;
  isFindedObject = false;
  isFireButtonPressed = false;
  allowNextTouch = true;
  GuiPauseButton::IsShowing = false;
  GuiScore::IsShowing = false;
  isFire = false;
  // A failure in this block is logged and skips the rest of it. The subscriptions stand before the
  // animator look-ups, so a missing part does not cost the cannon its pause and menu handlers.
  engine::guarded(log(), engine::GuardLog::Exception, [&] {
    menuConnection = GuiPauseButton::OnClickedMenu.subscribe(
        Click::bind<&RotateCannon::GuiPauseButton_OnClickedMenu>(this));
    pauseConnection = GuiPauseButton::OnClickedPause.subscribe(
        Click::bind<&RotateCannon::GuiPauseButton_OnClickedPause>(this));
    muteConnection = GuiPauseButton::OnClickedMute.subscribe(
        Click::bind<&RotateCannon::GuiPauseButton_OnClickedMute>(this));
    timeZeroConnection =
        Score::OnTimeZero.subscribe(Score::Action::bind<&RotateCannon::Score_OnTimeZero>(this));
    startConnection = GuiStartCounter::OnStart.subscribe(
        GuiStartCounter::StartAction::bind<&RotateCannon::GuiStartCounter_OnStart>(this));
    goConnection = CameraFade::OnGo.subscribe(
        CameraFade::FadeAction::bind<&RotateCannon::CameraFade_OnGo>(this));
    scoreChangedConnection = Score::OnScoreChanged.subscribe(
        Score::Action::bind<&RotateCannon::Score_OnScoreChanged>(this));
    timeChangedConnection = Score::OnTimeChanged.subscribe(
        Score::Action::bind<&RotateCannon::Score_OnTimeChanged>(this));
    animator = engine::Ref<engine::Animator>(&part(Player));
    animatorPaka = engine::Ref<engine::Animator>(&part(Paka));
    engine().platform().keepScreenOn = true;
    // Score compares Points with this on every award. It is static, so without this line the level
    // would be judged by the previous level's target.
    Score::PointsMinInLevel = LevelMinScore;
    scoreCompliedConnection = Score::OnScoreComplied.subscribe(
        Score::Action::bind<&RotateCannon::Score_OnScoreComplied>(this));
    AimLine::attach(*this);
    GhostRun::attach(*this);
    // A test play of a level being edited counts for nothing.
    if (!CustomPlay::isTestPlay(engine())) PlayStats::noteLevelStart(engine());
  });
}

// Undoes what start and the pause button left in shared state. The events are static and outlive
// this object, so the handlers bound to it are all disconnected here; a subscription added in
// start needs its line here too.
void RotateCannon::onDestroy() {
  PlayStats::noteLevelLeft(engine());
  menuConnection.disconnect();
  pauseConnection.disconnect();
  muteConnection.disconnect();
  timeZeroConnection.disconnect();
  startConnection.disconnect();
  goConnection.disconnect();
  // Leaving from the pause screen gets here with the scale still at 0.001, which would all but
  // freeze the next scene.
  engine().time().timeScale = 1;
  GuiPauseButton::IsPause = false;
  scoreChangedConnection.disconnect();
  timeChangedConnection.disconnect();
  scoreCompliedConnection.disconnect();
}

// --- hooks --------------------------------------------------------------------------------------

void RotateCannon::update() {
  if (!allowStartGame) return;
  // Skipped while paused, so a speed that is only being tried on the pause screen is not noted;
  // the pause handler notes the final one on resuming.
  if (!pause) pace_.note(playOptionsOf(engine()));
  // Play time is counted in real seconds, so a slowed level does not report less of it.
  if (!pause) PlayStats::notePlay(engine(), engine().time().unscaledDeltaTime);
  if (isRotateCannon()) rotateCannon();
  if (isFindedObject) moveObjectToCannon();
  if (isFire) {
    DrawLaserOn();
    // DrawLaserOn has to run first: it moves the deadline ahead for a new shot, and the previous
    // shot's expired one would put the beam out at once.
    if (isFire && disableLaser()) isFire = false;
  } else {
    DrawLaserOff();
  }
  // The pending press is used before new input is read, so a press seen in this frame fires in the
  // next one.
  scanIsfire();
  scanButton();
}

// Ends the firing pose of a shot that outlasts kFireAnimationTime, such as a slow pull, and drives
// the level's clock. The pose timer runs even when the level is not in play, so the figures do not
// freeze mid-shot.
void RotateCannon::fixedUpdate() {
  if (animationIsRun) {
    tmpTime += engine().time().fixedDeltaTime;
    if (tmpTime > kFireAnimationTime) {
      setRun(0);
      animationIsRun = false;
      tmpTime = 0;
    }
  }
  if (allowStartGame) oneSecTime();
}

void RotateCannon::oneSecTime() {
  if (oneSec > kClockSecond) {
    oneSec = 0;
    // An untimed clock stands still, but the tick still ends the level once the candy is gone.
    Score::AddTime(pace_.untimed() ? 0 : -1);
  } else {
    oneSec += engine().time().fixedDeltaTime;
  }
}

// --- the swing --------------------------------------------------------------------------------

bool RotateCannon::isRotateCannon() const { return allowRotate && now() > allowRotateTimeDelay; }

// Swings between 90 and 270 degrees, turning round at whichever limit is reached. At stepAngle 50
// and a frame of 0.02 s a step is 1 degree, so 269.5 goes to 270.5 and the next frame starts back.
// The direction is part of each test, so an angle still past the limit cannot flip it twice.
void RotateCannon::rotateCannon() {
  const float angle = object().transform().localRotation().eulerAngles().z;
  if (smer == 1 && angle >= angle1) smer = -1;
  if (smer == -1 && angle <= angle2) smer = 1;
  object().transform().rotate({0, 0, smer * stepAngle * engine().time().deltaTime});
}

// --- input --------------------------------------------------------------------------------------

void RotateCannon::scanButton() {
  const engine::Input& in = engine().input();
  // The play options that change firing take it over (see FireGate).
  const bool gated = FireGate::takesOver(Settings::of(engine()).Values().play);
  // Held, not just pressed: a player who keeps Space down goes on firing whenever the cannon is
  // free.
  if (!gated && in.getKey(engine::Key::Space)) isFireButtonPressed = true;
  // Paused or not: a shot can be started while paused, and the back keys leave.
  if (in.getKeyDown(engine::Key::Backspace) || in.getKeyDown(engine::Key::Escape) ||
      in.getKeyDown(engine::Key::LeftArrow) || in.getKeyDown(engine::Key::JoystickButton6) ||
      ControlSlots::reboundBackDown(in))
    if (!CustomPlay::leave(engine())) engine().loadScene("Menu");
  // The gate alone decides here; returning keeps "Submit", "Fire1" and touches from firing beside
  // it. The back keys above work either way.
  if (gated) {
    if (fireGate.fired(engine())) isFireButtonPressed = true;
    return;
  }
  if (in.getButtonUp("Submit") || in.getButtonDown("Fire1")) isFireButtonPressed = true;
  scanTouchScreen2();
}

// Gives one shot per touch. The first frame of a finger on the screen fires and clears
// allowNextTouch, the frames while it rests or slides do nothing, and lifting it arms the next. A
// second finger put down meanwhile does not fire.
void RotateCannon::scanTouchScreen2() {
  const engine::PlatformInfo& p = engine().platform();
  if (!p.android && !p.touchScreen) return;  // touches count where a touch screen exists
  const auto& touches = engine().input().touches();
  for (const engine::Touch& t : touches) {
    const bool down = t.phase == engine::TouchPhase::Began || t.phase == engine::TouchPhase::Moved ||
                      t.phase == engine::TouchPhase::Stationary;
    // The level's own buttons let their taps through; a screen over a paused level (the
    // settings) keeps its own.
    if (down && allowNextTouch && !t.onControl) {
      isFireButtonPressed = true;
      allowNextTouch = false;
    }
    if (t.phase == engine::TouchPhase::Ended) allowNextTouch = true;
  }
  // Covers touches that vanish without an Ended phase, which would otherwise leave touch firing
  // blocked.
  if (touches.empty()) allowNextTouch = true;
}

// Starts a shot if the cannon is free. A press during a running shot stays pending until
// allowRotateWithDelay drops it, so shots do not queue up. Clearing allowRotate stops the swing,
// which keeps the barrel on the line the ray is cast along.
void RotateCannon::scanIsfire() {
  if (!isFireButtonPressed || !allowRotate) return;
  isFireButtonPressed = false;
  isFire = true;
  tmpTime = 0;
  engine::guarded(log(), engine::GuardLog::Exception, [&] {
    setRun(1);
    animationIsRun = true;
    allowRotate = false;
    findObject();
  });
}

// --- the shot -------------------------------------------------------------------------------

void RotateCannon::findObject() {
  engine::guarded(log(), engine::GuardLog::Exception, [&] {
    auto* physics = engine().module<engine::Physics>();
    if (!physics) throw std::runtime_error("the engine has no physics");
    const engine::Vec3 from = part(StartTransform).transform().position();
    const engine::Vec3 to = part(EndTransform).transform().position();
    const auto hit = physics->raycast(from, to - from, kRayLength);
    // A hit on anything without a candy tag is treated like no hit at all: the beam is drawn as a
    // miss.
    if (hit && isCandy(*hit->object)) {
      findedObject = hit->object;
      isFindedObject = true;
      return;
    }
    findedObject.reset();
    isFindedObject = false;
  });
}

// Runs each frame of a shot that caught something. An explosive block stays where it is and burns
// its fuse; other blocks travel to the muzzle and are paid out there. Both ways end in
// allowRotateWithDelay.
void RotateCannon::moveObjectToCannon() {
  if (allowRotate || !isFindedObject) return;
  engine::guarded(log(), engine::GuardLog::Exception, [&] {
    engine::Object* block = findedObject.get();
    if (!block) return;  // gone: the beam step ends the shot
    Cube* cube = block->getComponent<Cube>();
    if (!cube) throw std::runtime_error("caught object '" + block->name() + "' is not a block");
    cube->RunMove = false;
    const float dt = engine().time().deltaTime;
    if (cube->Candy == Cube::CandyType::explosion || cube->Candy == Cube::CandyType::autoExplosion) {
      // The fuse starts at 2 and burns in game time. The caption rounds up, so 1.4 left shows as 2
      // and 0.4 as 1.
      if (explosiaDelay > 0) explosiaDelay -= dt;
      captions::fuse(engine(), *block, static_cast<int>(std::ceil(explosiaDelay)), true);
      if (!(explosiaDelay > 0)) {
        cube->ExplosionWithDamage();
        allowRotateWithDelay(1);
        playOneShot(1);
      }
      return;
    }
    const engine::Vec3 muzzle = part(StartTransform).transform().position();
    engine::Transform& t = block->transform();
    t.setPosition(engine::moveTowards(t.position(), muzzle, cube->Weights * (dt * kPullFactor)));
    // Only the height is compared, so a block level with the muzzle counts as arrived even if it
    // is still off to one side.
    if (t.position().y > muzzle.y - kArrivalSlack) {
      PlayStats::noteCatch(engine(), *block, *cube);
      switch (cube->Candy) {
        case Cube::CandyType::score:
          Score::AddPoints(cube->AddPoints);
          break;
        case Cube::CandyType::time:
          Score::AddTime(cube->AddTime);
          break;
        case Cube::CandyType::bonus:
          if (engine().random().range(0, 10) >= 6)
            Score::AddTime(cube->AddTime);
          else
            Score::AddPoints(cube->AddPoints);
          break;
        default:
          break;
      }
      // Must come after the payout, because it destroys the block whose cube is read above.
      allowRotateWithDelay(1);
    }
  });
}

// Points the beam at the caught block, or at EndTransform when there is none. A miss frees the
// cannon on its first frame, after which the early return leaves the beam as it is until its
// second is up.
void RotateCannon::DrawLaserOn() {
  if (allowRotate) return;
  engine::guarded(log(), engine::GuardLog::Exception, [&] {
    LightningBolt& beam = bolt();
    engine::Object& laser = part(Laser);
    engine::Object* block = isFindedObject ? findedObject.get() : nullptr;
    if (block) {
      aim(beam, block->transform().position());
      beam.SetParticles();
      laser.setActive(true);
      part(hviezdicky).setActive(true);
      // Renewed each frame, so the beam lasts as long as the pull does.
      endFireTimeDelay = now() + 1;
    } else {
      aim(beam, part(EndTransform).transform().position());
      beam.SetParticles();
      laser.setActive(true);
      // isFindedObject still set without a block means the catch was destroyed on its way, which
      // is not announced as a miss.
      if (!isFindedObject) captions::miss(engine(), part(EndTransform).transform().position());
      allowRotateWithDelay(1);
    }
    // Without this latch the clip would start again on every frame of the beam; DrawLaserOff
    // releases it.
    if (!laserSoundIsEnable) {
      laserSoundIsEnable = true;
      playOneShot(3);
    }
  });
}

void RotateCannon::DrawLaserOff() {
  engine::guarded(log(), engine::GuardLog::Exception, [&] {
    part(Laser).setActive(false);
    LightningBolt& beam = bolt();
    beam.SetParticles();
    aim(beam, part(EndTransform).transform().position());
    laserSoundIsEnable = false;
  });
}

bool RotateCannon::disableLaser() const { return now() > endFireTimeDelay; }

// Ends a shot, whether caught, burst or missed. The beam and the swing share one deadline, so the
// cannon starts moving again as the beam goes out. Firing checks only allowRotate and is possible
// before that.
void RotateCannon::allowRotateWithDelay(float time) {
  engine::guarded(log(), engine::GuardLog::Exception, [&] {
    allowRotateTimeDelay = endFireTimeDelay = now() + time;
    allowRotate = true;
    isFireButtonPressed = false;
    setRun(0);
    tmpTime = 0;
    animationIsRun = false;
    // The handle is needed for the destroy, so it is reset only afterwards. A miss holds nothing
    // and skips this.
    if (engine::Object* held = findedObject.get()) engine().destroy(*held);
    isFindedObject = false;
    findedObject.reset();
    explosiaDelay = 2;
  });
}

// --- handlers ------------------------------------------------------------------------------

void RotateCannon::GuiPauseButton_OnClickedMenu() {
  if (!CustomPlay::leave(engine())) engine().loadScene("Menu");
}

void RotateCannon::GuiPauseButton_OnClickedPause() {
  if (pause) {
    pause = false;
    // A speed changed on the pause screen applies from here on.
    const PlayOptions options = playOptionsOf(engine());
    pace_.note(options);
    engine().time().timeScale = LevelPace::timeScale(options);
    GuiPauseButton::IsPause = false;
  } else {
    // Time is slowed rather than stopped, and update goes on running, so input is still read
    // during a pause.
    engine().time().timeScale = kTimeScalePaused;
    pause = true;
    GuiPauseButton::IsPause = true;
  }
}

void RotateCannon::GuiPauseButton_OnClickedMute() {
  engine::guarded(log(), engine::GuardLog::Message, [&] {
    auto* audio = engine().module<engine::Audio>();
    if (!audio) throw std::runtime_error("the engine has no audio");
    // The earlier volume is not remembered: 0.8 is muted to 0 and comes back as 0.5.
    audio->setMasterVolume(audio->masterVolume() > 0 ? 0.0f : kUnmutedVolume);
  });
}

// Ends the level, either because the clock ran out or because no candy is left. The flags are
// cleared before any sound is played, since a missing clip or audio source throws and the level
// must be over by then.
void RotateCannon::Score_OnTimeZero(int, int) {
  PlayStats::noteLevelEnd(engine(), Score::Levelcomplied());
  allowStartGame = false;
  allowRotate = false;
  isFindedObject = false;
  isFireButtonPressed = false;
  allowNextTouch = true;
  // Switched off here because update returns early from now on and no longer reaches DrawLaserOff.
  part(Laser).setActive(false);
  part(hviezdicky).setActive(false);
  engine::AudioSource& s = source();
  s.setClip(Zvuky.at(Score::Levelcomplied() ? 6 : 5));
  s.play();
}

void RotateCannon::GuiStartCounter_OnStart() { allowStartGame = true; }

// Starts the countdown and shows the overlay; play itself waits for GuiStartCounter_OnStart.
void RotateCannon::CameraFade_OnGo() {
  GuiStartCounter::StartCounter(3);
  GuiPauseButton::IsShowing = true;
  GuiScore::IsShowing = true;
}

void RotateCannon::Score_OnScoreChanged(int, int different) {
  if (different > 0) playOneShot(4);
  captions::payout(engine(), different, false, part(StartTransform).transform().position());
}

// The clock's own ticks arrive here as -1 or 0 and stay silent; gains of 1 to 59 seconds play the
// clip.
void RotateCannon::Score_OnTimeChanged(int total, int different) {
  if (different >= 1 && different <= 59) playOneShot(0);
  captions::clock(engine(), total, different, part(StartTransform).transform().position());
}

void RotateCannon::Score_OnScoreComplied(int, int) {
  playOneShot(7);
  captions::targetReached(engine());
}

// --- helpers ------------------------------------------------------------------------------

RotateCannon::State RotateCannon::state() const {
  return {allowStartGame, allowRotate, isFire, isFindedObject, isFireButtonPressed, allowNextTouch,
          explosiaDelay, findedObject.get()};
}

// Answers with nothing when the laser is absent, hidden or has no line, so it can be asked at any
// moment, unlike the drawing steps, which require the parts.
std::optional<RotateCannon::BeamEnds> RotateCannon::beamShown() const {
  const engine::Object* laser = Laser.get();
  if (!laser || !laser->activeInHierarchy()) return std::nullopt;
  const auto* line = laser->getComponent<engine::LineRenderer>();
  if (!line) return std::nullopt;
  return BeamEnds{line->getPosition(0), line->getPosition(1)};
}

// Both animators are checked before either is set, so the figure and the lever never end up in
// different poses.
void RotateCannon::setRun(int value) {
  engine::Animator* a = animator.get();
  engine::Animator* b = animatorPaka.get();
  if (!a || !b) throw std::runtime_error("the player figure or the lever has no animator");
  a->setInteger("Run", value);
  b->setInteger("Run", value);
}

engine::AudioSource& RotateCannon::source() const {
  auto* s = object().getComponent<engine::AudioSource>();
  if (!s) throw std::runtime_error("the cannon '" + object().name() + "' has no audio source");
  return *s;
}

// Throws when the list is too short or the cannon has no audio source; callers rely on a
// surrounding guard to log it.
void RotateCannon::playOneShot(std::size_t index) { source().playOneShot(Zvuky.at(index)); }

LightningBolt& RotateCannon::bolt() const {
  auto* b = part(Laser).getComponent<LightningBolt>();
  assert(b && "the scene's load refuses a Laser without a LightningBolt");
  return *b;
}

float RotateCannon::now() const { return engine().time().time; }

}  // namespace game
