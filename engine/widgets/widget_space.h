#pragma once

#include "engine/core/math.h"

namespace engine {

/// The widgets' screen space: origin at the screen centre, y up, 1080 units to the screen's
/// height whatever its size (the width follows the aspect), scaled to the window's pixels.
struct WidgetSpace {
  static constexpr float kHeight = 1080;

  float screenWidth = 1920;  ///< pixels
  float screenHeight = 1080;

  [[nodiscard]] float pixelsPerUnit() const {
    return screenHeight > 0 ? screenHeight / kHeight : 0;
  }
  /// The screen's width in widget units.
  [[nodiscard]] float width() const {
    return screenHeight > 0 ? kHeight * screenWidth / screenHeight : 0;
  }
  /// A widget point to screen pixels (origin top left, y down).
  [[nodiscard]] Vec2 toScreen(const Vec2& p) const {
    const float k = pixelsPerUnit();
    return {screenWidth / 2 + p.x * k, screenHeight / 2 - p.y * k};
  }
  /// A screen pixel to widget units.
  [[nodiscard]] Vec2 toWidget(const Vec2& pixel) const {
    const float k = pixelsPerUnit();
    if (k <= 0) return {};
    return {(pixel.x - screenWidth / 2) / k, (screenHeight / 2 - pixel.y) / k};
  }
  /// The screen rectangle (pixels) of a box of `size` units centred on `centre`.
  [[nodiscard]] Rect box(const Vec2& centre, const Vec2& size) const {
    const float k = pixelsPerUnit();
    const Vec2 c = toScreen(centre);
    return {c.x - size.x * k / 2, c.y - size.y * k / 2, size.x * k, size.y * k};
  }
};

}  // namespace engine
