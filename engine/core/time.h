#pragma once

namespace engine {

/// The engine's clocks. Game time runs at the time scale; the unscaled values are real time.
struct Time {
  static constexpr float kFixedDelta = 0.02f;  ///< one physics step, in game time

  float deltaTime = 0;          ///< scaled duration of the current frame
  float unscaledDeltaTime = 0;  ///< real duration of the current frame
  float fixedDeltaTime = kFixedDelta;
  float time = 0;               ///< game time since start
  float unscaledTime = 0;       ///< real time since start
  float timeScale = 1;
  long frameCount = 0;
};

}  // namespace engine
