#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/module.h"
#include "engine/core/random.h"

namespace engine {

class Engine;
class ParticleEffect;

/// The sparks of every particle effect. Particles are plain data living here, not objects: an
/// effect bursts once when its object is first active after waking (or streams `count` a second
/// when looping), and its sparks fly on even after the object is gone. They move on game time.
///
/// The sparks draw their directions from a generator of their own, not from the game's: whether
/// a renderer runs (a screenshot run) must not change what the game's random numbers do.
class ParticleSystem final : public Module {
 public:
  struct Particle {
    Vec3 position;
    Vec3 velocity;
    float age = 0;
    float lifetime = 1;
    float size = 0.2f;  ///< size at birth, in world units; shrinks to nothing over the lifetime
    float gravity = 0;  ///< downward pull in units per second squared
    Color color;
    Color endColor;

    /// 0 at birth, 1 at the end of its life.
    [[nodiscard]] float progress() const { return lifetime > 0 ? age / lifetime : 1; }
    [[nodiscard]] float currentSize() const { return size * (1 - progress()); }
    [[nodiscard]] Color currentColor() const;
  };

  /// Beyond this many live sparks new ones are dropped, so a runaway looping effect cannot eat
  /// the frame.
  static constexpr std::size_t kMaxParticles = 20000;

  /// Also takes up the effects that woke before the system existed.
  explicit ParticleSystem(Engine& engine);

  /// Starts following an effect (its awake() calls this).
  void watch(ParticleEffect& effect);
  /// Drops every live spark (a scene change that should not carry them over).
  void clear() { particles_.clear(); }

  [[nodiscard]] const std::vector<Particle>& particles() const { return particles_; }

  void lateUpdate(float scaledDelta) override;
  /// The live sparks as small diamonds, shrinking and fading over their lives.
  void drawWorld(Frame& frame) override;
  void onObjectDestroyed(Object& object) override;

 private:
  struct Emitter {
    ObjectRef object;
    ParticleEffect* effect = nullptr;
    float owed = 0;  // looping: sparks due but not yet whole
  };

  void emit(const ParticleEffect& effect, const Vec3& at, int n);

  Engine& engine_;
  Random random_{0x5eedu};
  std::vector<Emitter> emitters_;
  std::vector<Particle> particles_;
};

}  // namespace engine
