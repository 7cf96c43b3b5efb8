#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/module.h"
#include "engine/tween/camera_fade_layer.h"
#include "engine/tween/easing.h"

namespace engine {

class Engine;
class Object;

enum class LoopType {
  None,
  PingPong,  ///< there and back again, each leg taking `time`, until stopped
};

struct TweenOptions {
  float time = 1;   ///< seconds per run (per leg when ping-ponging)
  float delay = 0;  ///< seconds before it starts moving
  Ease ease = Ease::Linear;
  LoopType loop = LoopType::None;
  /// Runs on real time instead of game time (menus shown while the game is paused).
  bool realTime = false;
};

/// Names one tween, to stop it alone. 0 is never a tween.
using TweenId = std::uint64_t;

/// Value and motion tweens, shakes and the camera fade. Tweens advance on game time after the
/// per-frame hooks. Each tween belongs to an object: it pauses while the object is inactive,
/// stops calling back once the object is being destroyed, and is dropped when it is gone.
///
/// Callbacks may destroy objects and start or stop tweens (their own included); a tween started
/// from a callback first moves in the next frame. An exception from a callback is logged as one
/// line and the other tweens go on.
class Tweens final : public Module {
 public:
  explicit Tweens(Engine& engine);
  /// The engine's tween module; throws std::runtime_error when it has none.
  [[nodiscard]] static Tweens& of(Engine& engine);
  Tweens(const Tweens&) = delete;
  Tweens& operator=(const Tweens&) = delete;
  ~Tweens() override;

  /// Calls `onUpdate` every frame with a value from `from` to `to`; the last call passes `to`
  /// exactly, then `onComplete` runs.
  TweenId value(Object& object, float from, float to, const TweenOptions& options,
                std::function<void(float)> onUpdate, std::function<void()> onComplete = {});
  /// The same for a rectangle, each component eased on its own.
  TweenId value(Object& object, const Rect& from, const Rect& to, const TweenOptions& options,
                std::function<void(const Rect&)> onUpdate, std::function<void()> onComplete = {});

  /// Moves the object's world position from where it is when the delay ends to `target`.
  TweenId moveTo(Object& object, const Vec3& target, const TweenOptions& options,
                 std::function<void()> onComplete = {});

  /// Jitters the position by random offsets within +-amount per axis, dying away over `time`,
  /// then puts the object back exactly where it was when the shake began.
  TweenId shakePosition(Object& object, const Vec3& amount, float time, float delay = 0,
                        std::function<void()> onComplete = {});

  /// Ends one tween where it stands, without its completion callback.
  void stop(TweenId id);
  /// Ends every tween of the object where it stands: no further callbacks, the position stays.
  /// Costs one hash look-up for an object without tweens.
  void stopAll(const Object& object);

  [[nodiscard]] bool isTweening(const Object& object) const;
  /// The id the next tween will get. Ids only grow, so an object left without tweens when this
  /// was N has gained none while it is still N: a cheap test before a hash look-up.
  [[nodiscard]] TweenId nextId() const { return nextId_; }
  /// Tweens still running (or waiting out their delay).
  [[nodiscard]] std::size_t count() const;

  [[nodiscard]] CameraFadeLayer& cameraFade() { return fade_; }
  [[nodiscard]] const CameraFadeLayer& cameraFade() const { return fade_; }

  void lateUpdate(float scaledDelta) override;
  void onObjectDestroyed(Object& object) override;
  /// The camera's fade: black over the whole output, as opaque as the fade stands.
  void drawWorld(Frame& frame) override;

 private:
  struct Tween;
  enum class Kind { Float, Rect, Move, Shake };

  TweenId add(Object& object, std::unique_ptr<Tween> tween);
  void advance(Tween& t, Object& o, float dt);
  void apply(Tween& t, Object& o, float progress, bool backward, bool done);
  void finish(Tween& t);
  void unlink(Tween& t);
  void takeOverShake(Tween& t);
  [[nodiscard]] static std::uint64_t key(ObjectId id) {
    return (std::uint64_t{id.index} << 32) | id.generation;
  }

  Engine& engine_;
  std::vector<std::unique_ptr<Tween>> tweens_;  // creation order; dead ones wait for a sweep
  std::unordered_map<std::uint64_t, std::vector<Tween*>> byObject_;  // live tweens only
  std::size_t live_ = 0;
  TweenId nextId_ = 1;
  bool anyDead_ = false;
  CameraFadeLayer fade_;
};

}  // namespace engine
