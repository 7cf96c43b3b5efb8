/*
 * Works out where the GUI highlight can go from the positions of rectangles alone, and turns held
 * axes into single focus moves. The free functions keep no state: one judges visibility, one picks
 * a neighbour by direction and one sorts into reading order. GuiNavigator keeps a single latch
 * between frames and passes its moves to the Gui.
 */
#include "engine/gui/gui_navigation.h"

#include <algorithm>
#include <cmath>

#include "engine/gui/gui.h"
#include "engine/input/input.h"

namespace engine {
namespace {

constexpr float kMinPixels = 2;

Vec2 centre(const Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

/// The unit step of a direction.
Vec2 step(GuiDirection d) {
  switch (d) {
    case GuiDirection::Left:
      return {-1, 0};
    case GuiDirection::Right:
      return {1, 0};
    case GuiDirection::Up:
      return {0, -1};
    case GuiDirection::Down:
      return {0, 1};
  }
  return {};
}

/// Whether `to` lies wholly past `from`'s edge on the side `d` faces.
bool beyond(const Rect& from, const Rect& to, GuiDirection d) {
  switch (d) {
    case GuiDirection::Left:
      return to.x + to.width <= from.x;
    case GuiDirection::Right:
      return to.x >= from.x + from.width;
    case GuiDirection::Up:
      return to.y + to.height <= from.y;
    case GuiDirection::Down:
      return to.y >= from.y + from.height;
  }
  return false;
}

}  // namespace

bool onScreen(const Rect& r, float screenWidth, float screenHeight) {
  // Written as negated comparisons so that a NaN size is refused too.
  if (!(r.width >= kMinPixels) || !(r.height >= kMinPixels)) return false;
  const float w = std::min(r.x + r.width, screenWidth) - std::max(r.x, 0.0f);
  const float h = std::min(r.y + r.height, screenHeight) - std::max(r.y, 0.0f);
  // A 100 by 40 control at x = -50 shows 50 by 40, exactly half, and counts; at x = -51 it does
  // not. Both signs are tested first, because two negative overlaps would multiply to a positive
  // area.
  return w > 0 && h > 0 && 2 * w * h >= r.width * r.height;
}

std::optional<std::size_t> nearestInDirection(const Rect& from, const std::vector<Rect>& candidates,
                                              GuiDirection direction) {
  const Vec2 c = centre(from), d = step(direction);
  std::optional<std::size_t> inCone, past;
  float coneBest = 0, pastBest = 0;
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    const Vec2 p = centre(candidates[i]);
    const float vx = p.x - c.x, vy = p.y - c.y;
    // The step is a unit vector, so this is the distance gone in the direction, and the next value
    // is the drift to either side. Going right with an offset of (30, -20) gives 30 and 20, which
    // is inside the cone.
    const float along = vx * d.x + vy * d.y;
    const float across = std::abs(vx * d.y - vy * d.x);
    const float distance = std::hypot(vx, vy);
    if (along > 0 && across <= along) {
      // Strictly nearer, so the earlier candidate wins a tie.
      if (!inCone || distance < coneBest) {
        inCone = i;
        coneBest = distance;
      }
    } else if (beyond(from, candidates[i], direction) && (!past || distance < pastBest)) {
      past = i;
      pastBest = distance;
    }
  }
  return inCone ? inCone : past;
}

std::vector<std::size_t> readingOrder(const std::vector<Rect>& rects) {
  std::vector<std::size_t> order(rects.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  const auto byTop = [&](std::size_t a, std::size_t b) {
    const float ya = centre(rects[a]).y, yb = centre(rects[b]).y;
    // Compared exactly: a tolerance here would not give the consistent ordering that sorting
    // requires. Near-equal heights are dealt with when the rows are cut.
    if (ya != yb) return ya < yb;
    return centre(rects[a]).x < centre(rects[b]).x;
  };
  std::stable_sort(order.begin(), order.end(), byTop);
  // Cut into rows, then read each row left to right.
  auto rowStart = order.begin();
  while (rowStart != order.end()) {
    const Rect& first = rects[*rowStart];
    const float bottom = first.y + first.height;
    // The search starts after the row's first entry, so each row takes at least one and the loop
    // ends even with rectangles of no height.
    auto rowEnd = std::find_if(rowStart + 1, order.end(),
                               [&](std::size_t i) { return centre(rects[i]).y >= bottom; });
    std::stable_sort(rowStart, rowEnd, [&](std::size_t a, std::size_t b) {
      return centre(rects[a]).x < centre(rects[b]).x;
    });
    rowStart = rowEnd;
  }
  return order;
}

void GuiNavigator::update(const Input& input, Gui& gui, bool verticalSideways) {
  const float h = input.getAxisRaw(horizontal_), v = input.getAxisRaw(vertical_);
  if (h == 0 && v == 0) {
    latched_ = false;
    return;
  }
  // Rolling from one direction to another without a rest makes no second move.
  if (latched_) return;
  latched_ = true;
  if (h != 0) gui.moveFocus(h > 0 ? GuiDirection::Right : GuiDirection::Left);
  if (v != 0 && verticalSideways) gui.moveFocus(v > 0 ? GuiDirection::Left : GuiDirection::Right);
  if (v != 0 && !verticalSideways) gui.moveFocus(v > 0 ? GuiDirection::Up : GuiDirection::Down);
}

}  // namespace engine
