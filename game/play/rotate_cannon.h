#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/static_event.h"
#include "game/access/fire_gate.h"
#include "game/access/level_pace.h"

namespace engine {
class Animator;
class AudioClip;
class AudioSource;
}  // namespace engine

namespace game {

class LightningBolt;

/// Runs a level: sets it up, swings the cannon, fires the beam on touch, keys and buttons,
/// pulls caught blocks in and pays them out, bursts explosive ones, ticks the clock, and obeys
/// the overlay's pause, menu and mute buttons and the back keys.
class RotateCannon final : public engine::Behaviour {
 public:
  static constexpr float kTimeScalePaused = 0.001f;
  static constexpr float kUnmutedVolume = 0.5f;
  /// How far the cannon's ray reaches: "unlimited", far past any level.
  static constexpr float kRayLength = 1e5f;

  int LevelMinScore = 50;
  int LevelTime = 100;
  /// 0 time gained, 1 burst, 3 beam, 4 points gained, 5 lost, 6 won, 7 target reached.
  std::vector<std::shared_ptr<const engine::AudioClip>> Zvuky;
  /// Entries of Zvuky the cannon plays by index; a scene must list at least this many.
  static constexpr std::size_t kClipCount = 8;
  /// Swing speed in degrees per second of game time.
  float stepAngle = 50;
  /// The muzzle: where the ray starts and where caught blocks are pulled.
  engine::ObjectRef StartTransform;
  /// Further along the barrel: the ray's direction, and the beam's end on a miss.
  engine::ObjectRef EndTransform;
  engine::ObjectRef Laser;
  engine::ObjectRef Player;
  engine::ObjectRef Paka;
  engine::ObjectRef hviezdicky;
  bool pause = false;

  void start() override;
  void update() override;
  void fixedUpdate() override;
  void onDestroy() override;

  // Handlers of the overlay's and the score's events.
  void GuiPauseButton_OnClickedMenu();
  void GuiPauseButton_OnClickedPause();
  void GuiPauseButton_OnClickedMute();
  void Score_OnTimeZero(int total, int different);
  void GuiStartCounter_OnStart();
  void CameraFade_OnGo();
  void Score_OnScoreChanged(int total, int different);
  void Score_OnTimeChanged(int total, int different);
  void Score_OnScoreComplied(int total, int different);

  /// What a level's phase looks like from outside (tests, the bot).
  struct State {
    bool allowStartGame, allowRotate, isFire, isFindedObject, isFireButtonPressed, allowNextTouch;
    float explosiaDelay;
    engine::Object* held;
  };
  [[nodiscard]] State state() const;
  /// The beam's two ends in the world while it shows: from the muzzle to where it reaches.
  struct BeamEnds {
    engine::Vec3 from, to;
  };
  [[nodiscard]] std::optional<BeamEnds> beamShown() const;
  /// The level's speed, clock and whether it has been played with an assist.
  [[nodiscard]] const LevelPace& pace() const { return pace_; }

 private:
  void rotateCannon();
  [[nodiscard]] bool isRotateCannon() const;
  void scanButton();
  void scanTouchScreen2();
  void scanIsfire();
  void findObject();
  void moveObjectToCannon();
  void DrawLaserOn();
  void DrawLaserOff();
  [[nodiscard]] bool disableLaser() const;
  void allowRotateWithDelay(float time);
  void oneSecTime();

  void setRun(int value);
  void playOneShot(std::size_t index);
  [[nodiscard]] engine::AudioSource& source() const;
  [[nodiscard]] LightningBolt& bolt() const;
  [[nodiscard]] float now() const;

  float angle1 = 270;
  float angle2 = 90;
  float smer = 1;
  bool allowStartGame = false;
  bool allowRotate = false;
  float allowRotateTimeDelay = 0;
  bool isFireButtonPressed = false;
  bool allowNextTouch = true;
  bool isFire = false;
  float endFireTimeDelay = 0;
  bool isFindedObject = false;
  engine::ObjectRef findedObject;
  float explosiaDelay = 2;
  float oneSec = 0;
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::Animator> animatorPaka;
  float tmpTime = 0;
  bool animationIsRun = false;
  bool laserSoundIsEnable = false;
  FireGate fireGate;
  LevelPace pace_;

  engine::Connection menuConnection;
  engine::Connection pauseConnection;
  engine::Connection muteConnection;
  engine::Connection timeZeroConnection;
  engine::Connection startConnection;
  engine::Connection goConnection;
  engine::Connection scoreChangedConnection;
  engine::Connection timeChangedConnection;
  engine::Connection scoreCompliedConnection;
};

}  // namespace game
