#pragma once

#include <array>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

/// Draws a straight line through two world points.
class LineRenderer final : public Component {
 public:
  std::array<Vec3, 2> points{};
  float width = 0.1f;
  Color color{1, 1, 1, 1};
  Color endColor{1, 1, 1, 1};
  /// Drawing order among sprites, lines and labels (lower first); at equal order lines go over
  /// sprites.
  int order = 0;

  void setPosition(std::size_t index, const Vec3& p) { points.at(index) = p; }
  [[nodiscard]] const Vec3& getPosition(std::size_t index) const { return points.at(index); }
};

}  // namespace engine
