#include "game/menu/menu_progress.h"

#include "game/progress/levels.h"

namespace game {

int loadProgressForMenu() {
  Levels::LoadLevels();
  if (Levels::MaxAllowLevel() <= 0) {
    Levels::SaveLevels(1);
    return 1;
  }
  return Levels::MaxAllowLevel();
}

}  // namespace game
