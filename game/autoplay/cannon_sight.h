#pragma once

#include <optional>

#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace engine {
class Engine;
class Object;
}  // namespace engine

namespace game {

class RotateCannon;

/// What a player sees of the level's cannon: whether it may fire now, which way the barrel
/// points, and which block its beam would meet, now or with the barrel turned a little further.
class CannonSight {
 public:
  explicit CannonSight(engine::Engine& engine) : engine_(engine) {}

  /// The level's cannon while play runs and no shot is out, else null.
  [[nodiscard]] RotateCannon* readyCannon();
  /// The barrel's angle about z, degrees in [0, 360).
  [[nodiscard]] float angle() const;
  /// The first object the beam would meet with the barrel turned `turnDegrees` further about z.
  [[nodiscard]] engine::Object* blockAt(float turnDegrees) const;
  /// A block worth catching: a sweet, a clock or a gift that the beam can pull in; never a bomb
  /// or a sour one.
  [[nodiscard]] static bool pays(const engine::Object* block);

 private:
  engine::Engine& engine_;
  engine::ObjectRef cannon_;
};

}  // namespace game
