#pragma once

#include <functional>

#include "engine/core/math.h"
#include "engine/tween/easing.h"

namespace engine {

struct FadeOptions {
  float delay = 0;
  Ease ease = Ease::Linear;
  /// Runs on real time, so a fade still plays while the game is paused or slowed.
  bool realTime = false;
};

/// A full-screen layer of solid black drawn over the world; only its opacity changes. The
/// renderer reads `color()` each frame and draws nothing while the alpha is 0.
class CameraFadeLayer final {
 public:
  /// Fades from the current opacity to `alpha` (0 clear .. 1 black) over `time` seconds.
  void fadeTo(float alpha, float time, FadeOptions options = {},
              std::function<void()> onComplete = {});
  /// Jumps to `alpha` at once and fades back to the opacity it had before the call.
  void fadeFrom(float alpha, float time, FadeOptions options = {},
                std::function<void()> onComplete = {});
  /// Sets the opacity at once; a running fade stops without its completion callback.
  void setAlpha(float alpha);

  [[nodiscard]] float alpha() const { return alpha_; }
  [[nodiscard]] Color color() const { return {0, 0, 0, alpha_}; }
  [[nodiscard]] bool fading() const { return fading_; }

  /// Moves a running fade on; the tween module calls this once per frame.
  void advance(float scaledDelta, float unscaledDelta);

 private:
  void start(float from, float to, float time, FadeOptions options,
             std::function<void()> onComplete);

  float alpha_ = 0;
  bool fading_ = false;
  float from_ = 0;
  float to_ = 0;
  float time_ = 0;
  float delayLeft_ = 0;
  float elapsed_ = 0;
  FadeOptions options_;
  std::function<void()> onComplete_;
};

}  // namespace engine
