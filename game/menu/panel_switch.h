#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class Button;
}

namespace game {

/// Moves the panel menu between its pages: a button bound to Switch shows one panel and hides
/// another (the main panel and the three pages of the level grid). A way back names the
/// button of the shown panel that opened the one it leaves, and the keys' highlight goes there.
class PanelSwitch final : public engine::Behaviour {
 public:
  engine::ObjectRef Show;
  engine::ObjectRef Hide;
  /// A button of `Show`'s navigated group to select once it shows; unset: its first.
  engine::Ref<engine::Button> Select;

  void Switch();
};

}  // namespace game
