/*
 * Hides one panel, then shows another, skipping either reference when it's null.
 */
#include "game/menu/panel_switch.h"

#include "engine/core/object.h"

namespace game {

void PanelSwitch::Switch() {
  if (engine::Object* hide = Hide.get()) hide->setActive(false);
  if (engine::Object* show = Show.get()) show->setActive(true);
}

}  // namespace game
