#pragma once

#include "engine/core/component.h"
#include "engine/core/delegate.h"
#include "engine/core/static_event.h"

namespace game {

/// The "3, 2, 1, GO!" countdown before play. Raises OnStart at the step after "GO!".
class GuiStartCounter final : public engine::Behaviour {
 public:
  using StartAction = engine::Delegate<void()>;
  static inline engine::StaticEvent<GuiStartCounter> OnStart;

  /// The value the countdown's next step shows.
  static inline int StartTime = 0;
  /// Copied into the time left when the countdown behaviour starts.
  static inline int StartDelay = 0;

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

 private:
  friend struct OverlaySignalsAccess;
  static void raiseOnStart() { OnStart.raise(); }

  static inline float timeleft = 0;
  static inline bool run = false;
};

}  // namespace game
