#include "engine/core/viewport.h"

#include <algorithm>
#include <cstdint>

namespace engine {

Viewport Viewport::fit(int width, int height) {
  Viewport v;
  v.width = std::max(width, 1);
  v.height = std::max(height, 1);
  // Whole numbers, so an output of exactly 16:10 or 21:9 is never taken for a letterbox.
  const std::int64_t w = v.width, h = v.height;
  std::int64_t areaWidth = w, areaHeight = h;
  if (w * kNarrowestHeight < h * kNarrowestWidth)
    areaHeight = std::min(h, (w * kNarrowestHeight + kNarrowestWidth / 2) / kNarrowestWidth);
  else if (w * kWidestHeight > h * kWidestWidth)
    areaWidth = std::min(w, (h * kWidestWidth + kWidestHeight / 2) / kWidestHeight);
  v.widgetArea = {static_cast<float>((w - areaWidth) / 2), static_cast<float>((h - areaHeight) / 2),
                  static_cast<float>(areaWidth), static_cast<float>(areaHeight)};
  return v;
}

}  // namespace engine
