#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/platform_info.h"

namespace game {

/// Shows one of the two main menus of the "Menu" scene: the panel menu (keys, d-pad, remote) on
/// a television, the touch menu elsewhere; the command line's --menu overrides the choice. Both
/// menus wait inactive in the scene; the chosen one is switched on before anything starts.
class MenuVariant final : public engine::Behaviour {
 public:
  engine::ObjectRef TouchMenu;
  engine::ObjectRef PanelMenu;

  void awake() override;
  /// Whether the panel menu is the one to show on this device and command line.
  [[nodiscard]] static bool panelWanted(const engine::PlatformInfo& platform);
};

}  // namespace game
