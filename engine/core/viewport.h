#pragma once

#include "engine/core/math.h"

namespace engine {

/// Where the game's picture lies on the screen: the output (all the renderer draws, in pixels)
/// and the area inside it that the game lays itself out in. Shapes from 16:10 to 21:9 wide
/// (phones held sideways, most monitors) use the whole output; a narrower or a wider one gets the
/// largest centred area of the nearest of those two shapes, and the rest of the output shows the
/// scene's backdrop. The platform loop works it out from the output's size; the GUI, the widgets
/// and the renderer all read it, so a pointer's pixel means the same to each of them.
struct Viewport {
  /// The narrowest and the widest shapes drawn edge to edge, as width : height.
  static constexpr int kNarrowestWidth = 16, kNarrowestHeight = 10;
  static constexpr int kWidestWidth = 21, kWidestHeight = 9;

  int width = 1920;  ///< the whole output, pixels
  int height = 1080;
  Rect area{0, 0, 1920, 1080};  ///< the game's part of the output, pixels, on whole pixels

  /// The viewport of an output of that many pixels (a side below 1 counts as 1).
  [[nodiscard]] static Viewport fit(int width, int height);
  /// Whether part of the output lies outside the area.
  [[nodiscard]] bool letterboxed() const {
    return area.width < static_cast<float>(width) || area.height < static_cast<float>(height);
  }
  friend bool operator==(const Viewport&, const Viewport&) = default;
};

}  // namespace engine
