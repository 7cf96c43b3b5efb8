/*
 * Shrinks a window by one scale for both sides until it fits, then centres it: 2000 x 1000 in a
 * usable 1000 x 800 opens at 1000 x 500, 150 pixels down.
 */
#include "engine/platform/window_fit.h"

#include <algorithm>
#include <cmath>

namespace engine {

WindowPlacement fitWindow(int width, int height, const WindowPlacement& usable) {
  WindowPlacement p{0, 0, std::max(width, 1), std::max(height, 1)};
  if (usable.width > 0 && usable.height > 0) {
    const double scale = std::min({1.0, static_cast<double>(usable.width) / p.width,
                                   static_cast<double>(usable.height) / p.height});
    if (scale < 1) {
      // Rounding could take a very thin side to 0.
      p.width = std::clamp(static_cast<int>(std::lround(p.width * scale)), 1, usable.width);
      p.height = std::clamp(static_cast<int>(std::lround(p.height * scale)), 1, usable.height);
    }
  }
  p.x = usable.x + (usable.width - p.width) / 2;
  p.y = usable.y + (usable.height - p.height) / 2;
  return p;
}

}  // namespace engine
