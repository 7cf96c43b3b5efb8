#pragma once

#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/draw/draw_list.h"
#include "engine/gui/style.h"

namespace engine {

/// How a widget's text looks. Sizes are widget units (1080 to the screen's height).
struct TextLook {
  std::string font = "DejaVu Sans:style=Bold";  ///< a fontconfig pattern
  float fontSize = 32;
  Color color{1, 1, 1, 1};
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool wordWrap = false;
  /// A text too wide (or, wrapped, too tall) for its box is drawn smaller until it fits.
  bool shrinkToFit = false;
  /// Texts whose looks name the same group are drawn at one size, the smallest any needs.
  std::string fitGroup;

  /// Adds the draw command of `text` in `box` (screen pixels), in colour `tint`, to `out`.
  void draw(DrawList& out, std::string_view text, const Rect& box, float pixelsPerUnit,
            const Color& tint) const;
};

}  // namespace engine
