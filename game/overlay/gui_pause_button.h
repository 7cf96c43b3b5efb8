#pragma once

#include "engine/core/component.h"
#include "engine/core/delegate.h"
#include "engine/core/static_event.h"

namespace game {

/// The in-level pause, menu and mute buttons.
class GuiPauseButton final : public engine::Behaviour {
 public:
  using ClickAction = engine::Delegate<void()>;
  static inline engine::StaticEvent<GuiPauseButton> OnClickedPause;
  static inline engine::StaticEvent<GuiPauseButton> OnClickedMenu;
  static inline engine::StaticEvent<GuiPauseButton> OnClickedMute;

  /// The buttons are drawn and can be clicked.
  static inline bool IsShowing = false;
  /// The level is paused.
  static inline bool IsPause = false;

 private:
  friend struct OverlaySignalsAccess;
  static void raiseOnClickedPause() { OnClickedPause.raise(); }
  static void raiseOnClickedMenu() { OnClickedMenu.raise(); }
  static void raiseOnClickedMute() { OnClickedMute.raise(); }

};

}  // namespace game
