#include "game/menu/panel_switch.h"

#include "engine/core/object.h"
#include "engine/widgets/button.h"
#include "game/select/arrow_detect.h"
#include "game/select/levels_buttons.h"

namespace game {

void PanelSwitch::Switch() {
  if (engine::Object* hide = Hide.get()) hide->setActive(false);
  engine::Object* show = Show.get();
  if (!show) return;
  show->setActive(true);
  // After the show: showing selects the group's first button, this one overrides it.
  if (const engine::Button* b = Select.get()) {
    if (auto* grid = show->getComponent<ArrowDetect>()) grid->select(b);
    if (auto* grid = show->getComponent<LevelsButtons>()) grid->select(b);
  }
}

}  // namespace game
