#pragma once

#include "engine/core/component.h"

namespace game {

/// The panel menu's "My levels" button: its Open (the button's click) shows the page of the
/// player's own levels.
class MyLevelsButton final : public engine::Behaviour {
 public:
  void Open();
};

}  // namespace game
