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

  [[nodiscard]] const std::string& text() const { return text_; }
  void setText(std::string text) { text_ = std::move(text); }

  void awake() override;
  [[nodiscard]] Vec2 extent() const override { return size; }
  void paint(DrawList& out, const Rect& box, float pixelsPerUnit) const override;

 private:
  std::string text_;
};

}  // namespace engine
