#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

/// A line of text standing in the world at its object's position (centred).
class TextLabel final : public Component {
 public:
  std::string text;
  float size = 0.5f;  ///< letter height in world units
  Color color{1, 1, 1, 1};
  bool bold = true;
  /// Drawing order among sprites, lines and labels (lower first); at equal order labels go over
  /// sprites and lines.
  int order = 0;
};

}  // namespace engine
