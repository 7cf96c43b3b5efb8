/*
 * Turns each collected sphere into a closed ring of screen points on the frame's Debug layer. It
 * adds nothing while the view is off, or when there are no spheres or no world view.
 */
#include "engine/render/debug_draw.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/draw/frame.h"
#include "engine/render/world_view.h"

namespace engine {

void DebugDraw::drawWorld(Frame& frame) {
  if (!engine_.debugView() || spheres_.empty()) return;
  const auto found = WorldView::of(engine_, frame.width(), frame.height());
  if (!found) return;
  const WorldView& view = *found;
  constexpr int kSegments = 48;
  DrawList& list = frame.own(DrawLayer::Debug);
  for (const auto& s : spheres_) {
    const Vec2 c = view.toScreen(s.center);
    const float radius = s.radius * view.ppu;
    if (radius <= 0 || !view.visible(c, radius)) continue;
    DrawCommand& line = list.add(DrawCommand::Kind::Lines);
    line.color = s.color;
    line.first = static_cast<std::uint32_t>(list.points.size());
    // 48 segments need 49 points: the last, at a full turn, comes back to the first and closes the
    // ring.
    line.count = kSegments + 1;
    for (int i = 0; i <= kSegments; ++i) {
      const float a = 2 * kPi * static_cast<float>(i) / kSegments;
      list.points.push_back({c.x + std::cos(a) * radius, c.y + std::sin(a) * radius});
    }
  }
}

}  // namespace engine
