#pragma once

#include "engine/core/component.h"

namespace game {

/// The score, level name and time display.
class GuiScore final : public engine::Behaviour {
 public:
  /// The display is drawn and its slide-in timer runs.
  static inline bool IsShowing = false;
};

}  // namespace game
