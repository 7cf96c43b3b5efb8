#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

/// A picture from assets/art drawn at its object, sized in world units, rotated and scaled with
/// it. Lower `order` draws first.
class Sprite final : public Component {
 public:
  std::string art;
  Vec2 size{1, 1};
  Color tint{1, 1, 1, 1};
  int order = 0;
  /// A backdrop's way of meeting a screen of any shape (while the sprite is unrotated):
  /// `sideways` repeats the picture to the left and right, every other copy mirrored, so its
  /// scenery runs on to the screen's edges; `everywhere` also stretches its top and bottom rows
  /// up and down to the screen's edges.
  enum class Extend { none, sideways, everywhere };
  Extend extend = Extend::none;
};

}  // namespace engine
