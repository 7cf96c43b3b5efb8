#pragma once

#include <memory>

#include "engine/core/component.h"

namespace engine {
class LineRenderer;
}

namespace game {

struct GhostRun;

/// The best run's beam, drawn faintly where and when it showed in that run, under the blocks
/// so it hides none. Shown while the option "Best run's beam" is on.
class GhostBeam final : public engine::Behaviour {
 public:
  static constexpr int kOrder = 1;  ///< under the blocks, over the backdrops
  static constexpr float kWidth = 0.16f;

  std::shared_ptr<const GhostRun> ghost;
  float startedAt = 0;  ///< game time when the level started
  engine::LineRenderer* line = nullptr;

  void update() override;
  /// Whether the beam is drawn this frame.
  [[nodiscard]] bool showing() const;
};

}  // namespace game
