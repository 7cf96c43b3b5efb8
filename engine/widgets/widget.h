#pragma once

#include "engine/core/math.h"

namespace engine {

struct DrawList;

/// What the widget canvas lays out, draws and hit-tests: a box of `extent()` widget units
/// centred on its object's world x, y, grown by the object's scale. Widgets do not turn with
/// their object. Mixed into the widget components (Panel, Button, Label).
class Widget {
 public:
  Widget(const Widget&) = delete;
  Widget& operator=(const Widget&) = delete;
  virtual ~Widget() = default;

  /// Width and height in widget units, before the object's scale.
  [[nodiscard]] virtual Vec2 extent() const = 0;
  /// Adds what it shows. `box` is its place in screen pixels; `pixelsPerUnit` turns widget
  /// units (font sizes) into pixels, the object's scale included.
  virtual void paint(DrawList& out, const Rect& box, float pixelsPerUnit) const = 0;
  /// Whether pointer events over it stop here instead of reaching the widgets behind.
  [[nodiscard]] virtual bool catchesPointer() const { return false; }
  /// Adds what it shows over its object's children, once they are drawn (a frame that must
  /// read over whatever lies on the widget).
  virtual void paintOver(DrawList& /*out*/, const Rect& /*box*/, float /*pixelsPerUnit*/) const {}

 protected:
  Widget() = default;
};

}  // namespace engine
