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
  /// `sideways` stretches it across, and only across, to the screen's sides when it falls short
  /// of them (a ground strip); `everywhere` grows it evenly, its shape kept, just enough to cover
  /// the whole screen, its bottom edge and middle staying put where they meet the screen (a sky).
  enum class Extend { none, sideways, everywhere };
  Extend extend = Extend::none;
};

}  // namespace engine
