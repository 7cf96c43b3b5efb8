/*
 * Folds each draw into a running hash for every tile its box touches, then compares those hashes
 * with the last frame's to find what to redraw. A frame is begin(), an add() for each draw in
 * drawing order, then one finish(), which swaps the hashes so that this frame is the one compared
 * next.
 */
#include "engine/render/damage_grid.h"

#include <algorithm>
#include <string_view>

#include "engine/base/hash.h"

namespace engine {
namespace {

std::uint64_t mix(std::uint64_t into, std::uint64_t value) {
  return fnv1a(std::string_view(reinterpret_cast<const char*>(&value), sizeof value), into);
}

}  // namespace

void DamageGrid::begin(int width, int height, std::uint64_t background) {
  if (width != width_ || height != height_) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    // Rounded up, so a partial tile at the edge counts: 100 pixels give (100 + 31) / 32 = 4
    // columns.
    columns_ = (width_ + kTile - 1) / kTile;
    rows_ = (height_ + kTile - 1) / kTile;
    last_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), 0);
    everything_ = true;
  }
  // Seeded with the background, so a new background alone damages every tile.
  now_.assign(last_.size(), mix(kFnv1aStart, background));
}

void DamageGrid::add(const PixelRect& box, std::uint64_t hash) {
  const int x0 = std::max(box.x, 0), y0 = std::max(box.y, 0);
  const int x1 = std::min(box.x + box.w, width_), y1 = std::min(box.y + box.h, height_);
  if (x1 <= x0 || y1 <= y0) return;
  // x1 and y1 are exclusive, hence the - 1: a box ending at x1 = 32 stays in column 0.
  for (int row = y0 / kTile; row <= (y1 - 1) / kTile; ++row)
    for (int column = x0 / kTile; column <= (x1 - 1) / kTile; ++column) {
      std::uint64_t& tile = now_[static_cast<std::size_t>(row * columns_ + column)];
      tile = mix(tile, hash);
    }
}

const std::vector<PixelRect>& DamageGrid::finish() {
  rects_.clear();
  if (everything_) {
    everything_ = false;
    last_.swap(now_);
    if (width_ > 0 && height_ > 0) rects_.push_back({0, 0, width_, height_});
    return rects_;
  }
  // Runs of damaged tiles row by row; a run the same as one of the row above grows that
  // rectangle down instead of starting one.
  open_.clear();
  for (int row = 0; row < rows_; ++row) {
    next_.clear();
    const auto at = [&](int c) { return static_cast<std::size_t>(row * columns_ + c); };
    for (int column = 0; column < columns_;) {
      if (now_[at(column)] == last_[at(column)]) {
        ++column;
        continue;
      }
      int end = column + 1;
      while (end < columns_ && now_[at(end)] != last_[at(end)]) ++end;
      const int x = column * kTile, w = std::min(end * kTile, width_) - x;
      const int y = row * kTile, h = std::min(y + kTile, height_) - y;
      // Indices, not pointers, since rects_ may reallocate as it grows.
      const auto above = std::find_if(open_.begin(), open_.end(), [&](std::size_t i) {
        return rects_[i].x == x && rects_[i].w == w;
      });
      if (above != open_.end()) {
        rects_[*above].h += h;
        next_.push_back(*above);
      } else {
        next_.push_back(rects_.size());
        rects_.push_back({x, y, w, h});
      }
      column = end;
    }
    // Only rectangles that reached this row can grow in the next.
    open_.swap(next_);
  }
  last_.swap(now_);
  return rects_;
}

}  // namespace engine
