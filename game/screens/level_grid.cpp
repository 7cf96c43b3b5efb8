#include "game/screens/level_grid.h"

#include "game/progress/level_scores.h"

namespace game {

LevelGrid::LevelGrid(engine::Engine& engine, int reached)
    : scores_(LevelScores::of(engine)), reached_(reached) {}

LevelCell LevelGrid::cell(int first, int index) const {
  LevelCell c;
  c.level = first + index;
  c.locked = c.level > reached_;
  c.stars = c.locked ? 0 : scores_.StarsOf(c.level);
  return c;
}

std::string LevelGrid::pageText(int page) {
  return std::to_string(page) + "/" + std::to_string(kPages);
}

}  // namespace game
