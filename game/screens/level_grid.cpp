#include "game/screens/level_grid.h"

#include <algorithm>

#include "game/progress/level_scores.h"

namespace game {

LevelGrid::LevelGrid(engine::Engine& engine, int reached)
    : scores_(LevelScores::of(engine)), reached_(reached) {}

LevelCell LevelGrid::cell(int first, int index) const {
  LevelCell c;
  c.level = first + index;
  c.locked = c.level > reached_;
  if (c.locked) return c;
  c.stars = scores_.StarsOf(c.level);
  // An assisted win shows only when it earned more: the mark then says how.
  if (const auto assisted = scores_.AssistedOf(c.level); assisted && assisted->stars > c.stars) {
    c.stars = assisted->stars;
    c.assisted = true;
  }
  // The best run is kept in the record of its kind, whichever table it sits in.
  const auto own = scores_.Of(c.level);
  if (own) c.best = own->best;
  if (const auto assisted = scores_.AssistedOf(c.level))
    c.best = own ? std::max(own->best, assisted->best) : assisted->best;
  return c;
}

std::string LevelGrid::pageText(int page) {
  return std::to_string(page) + "/" + std::to_string(kPages);
}

}  // namespace game
