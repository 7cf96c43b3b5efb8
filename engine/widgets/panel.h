#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/widgets/widget.h"

namespace engine {

class Texture;

/// Groups the widgets on its object's children: shown and hidden by activating its object,
/// drawn behind them. Without a size it draws nothing and only groups.
class Panel final : public Component, public Widget {
 public:
  Vec2 size{};  ///< widget units
  /// Stretched over the panel, tinted by `color`.
  std::shared_ptr<const Texture> picture;
  Color color{1, 1, 1, 1};
  /// A flat fill behind the picture; fully transparent (the default) draws none.
  Color background{0, 0, 0, 0};
  /// Pointer events over the panel stop at it (a dialog over other buttons). Off by default, so
  /// a picture on a button does not swallow the button's clicks.
  bool blocksPointer = false;

  void awake() override;
  [[nodiscard]] Vec2 extent() const override { return size; }
  void paint(DrawList& out, const Rect& box, float pixelsPerUnit) const override;
  [[nodiscard]] bool catchesPointer() const override { return blocksPointer; }
};

}  // namespace engine
