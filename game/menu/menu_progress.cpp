#include "game/menu/menu_progress.h"

#include "game/progress/level_scores.h"
#include "game/progress/levels.h"

namespace game {

int loadProgressForMenu(engine::Engine& engine) {
  Levels::LoadLevels();
  LevelScores::of(engine).LoadScores();  // the stars on the level buttons
  if (Levels::MaxAllowLevel() <= 0) {
    Levels::SaveLevels(1);
    return 1;
  }
  return Levels::MaxAllowLevel();
}

}  // namespace game
