#pragma once

#include "engine/core/component.h"

namespace game {

/// The panel menu's "Daily level" button: every frame it says "Daily level" when today's daily
/// level is ready and "Preparing…" while it is being made; its OpenDaily (the button's click)
/// opens it when ready and does nothing before.
class DailyButton final : public engine::Behaviour {
 public:
  void update() override;
  void OpenDaily();
};

}  // namespace game
