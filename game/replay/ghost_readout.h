#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/gui/style.h"

namespace game {

class GuiScoreTarget;
struct GhostRun;

/// A line under the level's target, "12 ahead of best run" in green or "8 behind best run" in
/// red: the points now against the best run's at the same second of the level. It comes and
/// goes with the score display.
class GhostReadout final : public engine::Behaviour {
 public:
  /// Below the target line's top, in the display's reference units.
  static constexpr float kBelowTarget = 52;
  static constexpr float kWidth = 900;

  std::shared_ptr<const GhostRun> ghost;
  engine::Ref<GuiScoreTarget> target;
  /// Game time when the level started, so its seconds count as the recording's did.
  float startedAt = 0;
  /// Back and front layer, the target line's own.
  engine::GuiStyle back, front;

  void onGui() override;

  /// The best run's points at this moment of the level, and the line as it reads now.
  [[nodiscard]] int bestNow() const;
  [[nodiscard]] std::string text() const;
  /// Whether the line is drawn: while the score display and its target line show.
  [[nodiscard]] bool showing() const;

 private:
  std::string line_;
  int lineDifference_ = 0;
  unsigned lineWords_ = 0;
  bool lineSaid_ = false;
};

}  // namespace game
