#pragma once

#include "engine/core/math.h"

namespace engine {

/// The GUI's transformation: translation then scale (no rotation). Applied to everything drawn
/// and to hit-testing: a point (x, y) in GUI units lands on pixel (tx + x*sx, ty + y*sy).
struct GuiMatrix {
  float sx = 1, sy = 1, tx = 0, ty = 0;

  [[nodiscard]] static GuiMatrix trs(const Vec3& translation, const Vec3& scale) {
    return {scale.x, scale.y, translation.x, translation.y};
  }
  [[nodiscard]] Rect apply(const Rect& r) const {
    return {tx + r.x * sx, ty + r.y * sy, r.width * sx, r.height * sy};
  }
  [[nodiscard]] Vec2 apply(const Vec2& p) const { return {tx + p.x * sx, ty + p.y * sy}; }
  /// Screen pixel back into GUI units.
  [[nodiscard]] Vec2 inverse(const Vec2& p) const {
    return {sx != 0 ? (p.x - tx) / sx : 0, sy != 0 ? (p.y - ty) / sy : 0};
  }
  friend bool operator==(const GuiMatrix&, const GuiMatrix&) = default;
};

}  // namespace engine
