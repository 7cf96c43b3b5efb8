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
};

}  // namespace engine
