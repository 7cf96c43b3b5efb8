#pragma once

#include <cmath>

namespace engine {

/// The easing curves tweens can follow.
enum class Ease {
  Linear,
  EaseInOutQuad,
  EaseInOutBack,  ///< pulls back below the start, then overshoots the end before settling
};

namespace easing {

/// Each curve maps progress t in [0,1] to eased progress, with 0 -> 0 and 1 -> 1.
[[nodiscard]] constexpr float linear(float t) { return t; }

[[nodiscard]] constexpr float easeInOutQuad(float t) {
  return t < 0.5f ? 2.0f * t * t : -1.0f + (4.0f - 2.0f * t) * t;
}

[[nodiscard]] constexpr float easeInOutBack(float t) {
  // The in-out variant scales the usual back constant so each half overshoots by about 10%.
  constexpr float s = 1.70158f * 1.525f;
  t *= 2.0f;
  if (t < 1.0f) return 0.5f * (t * t * ((s + 1.0f) * t - s));
  t -= 2.0f;
  return 0.5f * (t * t * ((s + 1.0f) * t + s) + 2.0f);
}

}  // namespace easing

/// Eased progress of `curve` at t.
[[nodiscard]] constexpr float easeProgress(Ease curve, float t) {
  switch (curve) {
    case Ease::EaseInOutQuad:
      return easing::easeInOutQuad(t);
    case Ease::EaseInOutBack:
      return easing::easeInOutBack(t);
    case Ease::Linear:
      break;
  }
  return easing::linear(t);
}

/// The value between `start` and `end` at progress t; exactly `start` at 0 and `end` at 1
/// (std::lerp guarantees both, where start + (end - start) * t can miss the end by rounding).
[[nodiscard]] inline float ease(Ease curve, float start, float end, float t) {
  return std::lerp(start, end, easeProgress(curve, t));
}

}  // namespace engine
