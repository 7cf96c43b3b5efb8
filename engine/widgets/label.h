#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/widgets/text_look.h"
#include "engine/widgets/widget.h"

namespace engine {

/// A line (or, with word wrap, a block) of text placed in its box by the look's alignment. A
/// single line longer than the box overflows it on the side the alignment leaves open.
class Label final : public Component, public Widget {
 public:
  Vec2 size{400, 100};  ///< widget units
  TextLook look;

  /// The words of the string table under this key, when it has them, stand in for the text: the
  /// scene keeps its English words and shows the player's language. Empty: the text as set.
  std::string key;

  /// What the label shows: the table's words for `key`, else the text as set.
  [[nodiscard]] const std::string& text() const;
  void setText(std::string text) { text_ = std::move(text); }

  void awake() override;
  [[nodiscard]] Vec2 extent() const override { return size; }
  void paint(DrawList& out, const Rect& box, float pixelsPerUnit) const override;

 private:
  std::string text_;
};

}  // namespace engine
