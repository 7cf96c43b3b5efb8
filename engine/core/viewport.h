#pragma once

#include "engine/core/math.h"

namespace engine {

/// The screen as the game sees it: the output (all the renderer draws, in pixels) and, inside
/// it, the widget toolkit's area. The immediate-mode GUI and the world use the whole output;
/// only the retained widgets (the panel menu, the level's outcome panels) lay themselves out in
/// `widgetArea`, so their panels stay whole on any shape. Shapes from 16:10 to 21:9 wide give
/// them the whole output; a narrower or a wider one the largest centred area of the nearest of
/// those two shapes. The platform loop works it out from the output's size.
struct Viewport {
  /// The narrowest and the widest shapes the widgets fill edge to edge, as width : height.
  static constexpr int kNarrowestWidth = 16, kNarrowestHeight = 10;
  static constexpr int kWidestWidth = 21, kWidestHeight = 9;

  int width = 1920;  ///< the whole output, pixels
  int height = 1080;
  Rect widgetArea{0, 0, 1920, 1080};  ///< the widgets' part of the output, on whole pixels

  /// The viewport of an output of that many pixels (a side below 1 counts as 1).
  [[nodiscard]] static Viewport fit(int width, int height);
  friend bool operator==(const Viewport&, const Viewport&) = default;
};

}  // namespace engine
