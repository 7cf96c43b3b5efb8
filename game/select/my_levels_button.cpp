/*
 * Loads the editor session's list scene when the button is clicked.
 */
#include "game/select/my_levels_button.h"

#include "engine/core/engine.h"
#include "game/editor/editor_session.h"

namespace game {

void MyLevelsButton::Open() { engine().loadScene(EditorSession::kListScene); }

}  // namespace game
