/*
 * Picks one of two menu objects at awake, activating it and deactivating the other.
 */
#include "game/menu/menu_variant.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "game/select/utils.h"

namespace game {

// An explicit variant wins over the device check; any other value, including an empty one, falls
// through to it.
bool MenuVariant::panelWanted(const engine::PlatformInfo& platform) {
  if (platform.menuVariant == "panel") return true;
  if (platform.menuVariant == "touch") return false;
  return Utils::IsAndroidTv();
}

void MenuVariant::awake() {
  const bool panel = panelWanted(engine().platform());
  if (engine::Object* chosen = (panel ? PanelMenu : TouchMenu).get()) chosen->setActive(true);
  if (engine::Object* other = (panel ? TouchMenu : PanelMenu).get()) other->setActive(false);
}

}  // namespace game
