#include "engine/tween/camera_fade_layer.h"

#include <algorithm>
#include <utility>

namespace engine {
namespace {
float clampAlpha(float a) { return std::clamp(a, 0.0f, 1.0f); }
}  // namespace

void CameraFadeLayer::fadeTo(float alpha, float time, FadeOptions options,
                             std::function<void()> onComplete) {
  start(alpha_, clampAlpha(alpha), time, options, std::move(onComplete));
}

void CameraFadeLayer::fadeFrom(float alpha, float time, FadeOptions options,
                               std::function<void()> onComplete) {
  const float back = alpha_;
  alpha_ = clampAlpha(alpha);
  start(alpha_, back, time, options, std::move(onComplete));
}

void CameraFadeLayer::setAlpha(float alpha) {
  alpha_ = clampAlpha(alpha);
  fading_ = false;
  onComplete_ = nullptr;
}

void CameraFadeLayer::start(float from, float to, float time, FadeOptions options,
                            std::function<void()> onComplete) {
  from_ = from;
  to_ = to;
  time_ = time;
  delayLeft_ = options.delay;
  elapsed_ = 0;
  options_ = options;
  onComplete_ = std::move(onComplete);
  fading_ = true;
}

void CameraFadeLayer::advance(float scaledDelta, float unscaledDelta) {
  if (!fading_) return;
  float dt = options_.realTime ? unscaledDelta : scaledDelta;
  if (delayLeft_ > 0) {
    delayLeft_ -= dt;
    if (delayLeft_ > 0) return;
    dt = -delayLeft_;  // the part of the frame after the delay counts toward the fade
  }
  elapsed_ += dt;
  if (time_ <= 0 || elapsed_ >= time_) {
    alpha_ = to_;
    fading_ = false;
    // Moved out first: the callback may well start the next fade.
    if (auto done = std::move(onComplete_)) {
      onComplete_ = nullptr;
      done();
    }
    return;
  }
  // The back curve overshoots; an opacity cannot.
  alpha_ = clampAlpha(ease(options_.ease, from_, to_, elapsed_ / time_));
}

}  // namespace engine
