#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/delegate.h"
#include "engine/core/math.h"
#include "engine/core/static_event.h"
#include "engine/gui/style.h"
#include "game/overlay/auto_resize.h"

namespace engine {
class AudioClip;
}

namespace game {

/// The "3, 2, 1, GO!" countdown before play, with the level's target beneath it. Steps come
/// 1.5 s of game time apart, counted in physics steps; raises OnStart at the step after "GO!".
class GuiStartCounter final : public engine::Behaviour {
 public:
  using StartAction = engine::Delegate<void()>;
  static constexpr float kStepSeconds = 1.5f;
  static constexpr float kSlideSeconds = 0.6f;

  engine::GuiStyle StyleStartCounterZ1;
  engine::GuiStyle StyleStartCounterZ0;
  engine::GuiStyle StyleTargetCounterZ1;
  engine::GuiStyle StyleTargetCounterZ0;
  /// Index 0: the sound of "GO!"; index 1: the sound of each numeral.
  std::vector<std::shared_ptr<const engine::AudioClip>> Zvuky;
  /// Entries of Zvuky the countdown plays by index; a scene must list at least this many.
  static constexpr std::size_t kClipCount = 2;

  static inline thread_local engine::StaticEvent<GuiStartCounter> OnStart;

  /// The value the countdown's next step shows.
  static inline thread_local int StartTime = 0;
  /// Copied into the time left when the countdown behaviour starts.
  static inline thread_local int StartDelay = 0;

  /// Starts (or restarts) the countdown from `startTime`; its next physics step shows it.
  static void StartCounter(int startTime) {
    run = true;
    StartTime = startTime;
    timeleft = 0;
  }
  [[nodiscard]] static bool running() { return run; }
  /// Back to the first values, as in a fresh process.
  static void resetStatics() {
    StartTime = 0;
    StartDelay = 0;
    timeleft = 0;
    run = false;
  }
  [[nodiscard]] static float timeLeft() { return timeleft; }

  static void AutoResize(int screenWidth, int screenHeight);

  void start() override;
  void fixedUpdate() override;
  void onGui() override;
  void onDestroy() override;

  /// What the numeral shows now ("" between countdowns).
  [[nodiscard]] const std::string& counterText() const { return startCounterString; }
  [[nodiscard]] const engine::Rect& counterRect() const { return position; }
  [[nodiscard]] const engine::Rect& targetRect() const { return positionTarget; }

 private:
  friend struct OverlaySignalsAccess;
  static void raiseOnStart() { OnStart.raise(); }

  void timerOneSec();
  void MoveLabel(const engine::Rect& newCoordinates);
  void MoveLabelTarget(const engine::Rect& newCoordinates);

  ScreenResolution resolutions;
  static inline thread_local float timeleft = 0;
  std::string startCounterString;
  static inline thread_local bool run = false;
  engine::Rect position1;
  engine::Rect position2;
  engine::Rect position;
  engine::Rect positionTarget;
  std::string TargetString;
  engine::Rect positionTarget1;
  engine::Rect positionTarget2;
};

}  // namespace game
