#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace game {

/// Moves the panel menu between its pages: a button bound to Switch shows one panel and hides
/// another (the main panel and the three pages of the level grid).
class PanelSwitch final : public engine::Behaviour {
 public:
  engine::ObjectRef Show;
  engine::ObjectRef Hide;

  void Switch();
};

}  // namespace game
