#pragma once

#include "engine/core/component.h"

namespace game {

/// Lets the in-level pause, menu and mute buttons show from the first frame on.
class EnableButton final : public engine::Behaviour {
 public:
  void start() override;
};

}  // namespace game
