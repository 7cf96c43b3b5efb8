#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

/// A rectangle of whole output pixels.
struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

/// Which parts of the output changed from one frame to the next. The output is cut into tiles of
/// kTile pixels; each tile keeps a hash of everything drawn over it, in drawing order. A tile
/// whose hash differs from the last frame's is damaged, and the damaged tiles come out as a few
/// rectangles: the runs of each row, merged with the same run of the row above.
///
/// What a frame draws over a tile decides its pixels there, so redrawing the damaged rectangles
/// alone gives the picture a whole redraw gives, as long as every command says where it draws
/// (at least; a box too large only redraws more).
class DamageGrid {
 public:
  static constexpr int kTile = 32;

  /// A new frame for an output of that size, all of it in `background` first. A new size, or
  /// a lost picture (invalidate()), damages everything.
  void begin(int width, int height, std::uint64_t background);
  /// Something the frame draws inside `box` (clipped to the output; an empty box adds nothing),
  /// whose look hashes to `hash`.
  void add(const PixelRect& box, std::uint64_t hash);
  /// The damaged rectangles of the frame begun last; the whole output when everything is.
  [[nodiscard]] const std::vector<PixelRect>& finish();
  /// The picture on show is gone: the next frame is damaged everywhere.
  void invalidate() { everything_ = true; }

 private:
  int width_ = 0, height_ = 0, columns_ = 0, rows_ = 0;
  bool everything_ = true;
  std::vector<std::uint64_t> now_, last_;
  std::vector<PixelRect> rects_;
  std::vector<std::size_t> open_, next_;  // rectangles that reach the row above, this row
};

}  // namespace engine
