#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/gui/style.h"

namespace engine {

class Texture;

/// What one GUI repaint pass drew, back to front, in screen pixels. The renderer draws it over
/// the world; tests read it to see what the GUI showed.
struct DrawCommand {
  enum class Kind { Texture, Text, FillRect };
  Kind kind = Kind::Texture;
  Rect rect;  ///< screen pixels
  std::shared_ptr<const Texture> texture;  ///< Texture
  std::string text;                        ///< Text
  std::string font;                        ///< Text: fontconfig pattern
  float fontPixels = 0;                    ///< Text: letter size in pixels (style size x matrix)
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wordWrap = false;
  /// Text: drawn smaller when it would not fit its rectangle (wider, or wrapped and taller).
  bool shrinkToFit = false;
  /// Text: the texts of one list that share this name are drawn at one size, the smallest any
  /// of them shrank to. Empty: on its own.
  std::string fitGroup;
  Color color{1, 1, 1, 1};  ///< Text colour, FillRect colour, Texture tint
};

struct DrawList {
  std::vector<DrawCommand> commands;
  void clear() { commands.clear(); }
};

}  // namespace engine
