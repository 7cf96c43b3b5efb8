/*
 * Switches on the static GuiPauseButton::IsShowing flag when this component starts.
 */
#include "game/select/enable_button.h"

#include "game/overlay/gui_pause_button.h"

namespace game {

void EnableButton::start() { GuiPauseButton::IsShowing = true; }

}  // namespace game
