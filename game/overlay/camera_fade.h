#pragma once

#include "engine/core/component.h"
#include "engine/core/delegate.h"
#include "engine/core/static_event.h"

namespace game {

/// The level's loading screen and fade from black. Raises OnGo once per level scene, when the
/// loading screen ends.
class CameraFade final : public engine::Behaviour {
 public:
  using FadeAction = engine::Delegate<void()>;
  static inline engine::StaticEvent<CameraFade> OnGo;

 private:
  friend struct OverlaySignalsAccess;  // lets tests raise the signal as the fade would
  static void raiseOnGo() { OnGo.raise(); }
};

}  // namespace game
