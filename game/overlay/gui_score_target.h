#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/gui/style.h"
#include "game/overlay/auto_resize.h"

namespace game {

/// The level's target in a smaller line under the score display's time, "Target 120". It sits
/// on the display's object and moves with it: it slides in with it, and goes when the display
/// goes (hidden, or put away when the clock runs out).
class GuiScoreTarget final : public engine::Behaviour {
 public:
  /// Back and front layer of the line (the score display's font, smaller).
  engine::GuiStyle TargetStyleZ0;
  engine::GuiStyle TargetStyleZ1;

  void onGui() override;

  /// The line as it reads now.
  [[nodiscard]] std::string text() const;
  /// Where its back layer stands now, under the display's time label.
  [[nodiscard]] engine::Rect position() const;

  /// Below the top of the time label's box, in reference units, and the line's own height.
  static constexpr float kBelowTime = 100;
  static constexpr float kHeight = 64;
  /// How much further down the line stands per unit of text scale above 1.
  static constexpr float kGrowDrop = 40;

 private:
  // The line as last said, and what it was said from: said again only when that changes.
  std::string line_;
  int lineTarget_ = 0;
  unsigned lineWords_ = 0;
  bool lineSaid_ = false;
};

}  // namespace game
