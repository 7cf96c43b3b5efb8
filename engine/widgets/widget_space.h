#pragma once

#include "engine/core/math.h"

namespace engine {

/// The widgets' screen space: origin at the centre of the viewport's widget area, y up, 1080
/// units to the area's height whatever its size (the width follows its shape), scaled to the
/// output's pixels.
struct WidgetSpace {
  static constexpr float kHeight = 1080;

  Rect area{0, 0, 1920, 1080};  ///< the viewport's widget area, output pixels

  [[nodiscard]] float pixelsPerUnit() const { return area.height > 0 ? area.height / kHeight : 0; }
  /// The area's width in widget units.
  [[nodiscard]] float width() const {
    return area.height > 0 ? kHeight * area.width / area.height : 0;
  }
  /// A widget point to output pixels (origin top left, y down).
  [[nodiscard]] Vec2 toScreen(const Vec2& p) const {
    const float k = pixelsPerUnit();
    return {area.x + area.width / 2 + p.x * k, area.y + area.height / 2 - p.y * k};
  }
  /// An output pixel to widget units.
  [[nodiscard]] Vec2 toWidget(const Vec2& pixel) const {
    const float k = pixelsPerUnit();
    if (k <= 0) return {};
    return {(pixel.x - (area.x + area.width / 2)) / k, (area.y + area.height / 2 - pixel.y) / k};
  }
  /// The output rectangle (pixels) of a box of `size` units centred on `centre`.
  [[nodiscard]] Rect box(const Vec2& centre, const Vec2& size) const {
    const float k = pixelsPerUnit();
    const Vec2 c = toScreen(centre);
    return {c.x - size.x * k / 2, c.y - size.y * k / 2, size.x * k, size.y * k};
  }
};

}  // namespace engine
