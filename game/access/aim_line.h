#pragma once

#include <optional>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace engine {
class LineRenderer;
}

namespace game {

class RotateCannon;

/// A line from the cannon's muzzle along its ray (the ray a shot casts) to where it meets the
/// first block, with a short bar across it there; when the ray meets nothing the line is
/// fainter and runs off the field. Shown while the aim line is on and the cannon aims: the
/// level in play and no shot under way. The line lies under the blocks and the bar just in
/// front of the one it meets, so neither hides a block; each has a dark rim so it reads on
/// every world's backdrop. One ray cast a frame, and nothing allocated once it runs.
class AimLine final : public engine::Behaviour {
 public:
  /// Drawing orders: under the blocks (2), over the backdrops; the bar over the blocks.
  static constexpr int kLineOrder = 1;
  static constexpr int kMarkOrder = 3;
  /// How far the line is drawn on a miss: off any window's field, however tall or wide.
  static constexpr float kDrawnReach = 200;

  /// Makes the aim line of `cannon`'s level, an object of its own beside the cannon.
  static void attach(RotateCannon& cannon);

  engine::Ref<RotateCannon> cannon;

  void update() override;

  /// What the line shows now: from the muzzle to where it ends, and whether a block is there.
  struct Shown {
    engine::Vec3 from, to;
    bool hit = false;
  };
  /// None while it is hidden.
  [[nodiscard]] const std::optional<Shown>& shown() const { return shown_; }

 private:
  void hide();
  void place(const Shown& s);

  engine::LineRenderer* line_ = nullptr;
  engine::LineRenderer* lineRim_ = nullptr;
  engine::LineRenderer* mark_ = nullptr;
  engine::LineRenderer* markRim_ = nullptr;
  std::optional<Shown> shown_;
};

}  // namespace game
