/*
 * Turns the play options into a level's clock, speed and assist mark. begin sets the clock and
 * starts the mark afresh; note can only raise it, so an assist switched off mid-level still
 * counts.
 */
#include "game/access/level_pace.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "game/play/rotate_cannon.h"
#include "game/progress/settings.h"

namespace game {

PlayOptions playOptionsOf(const engine::Engine& engine) {
  const auto* settings = engine.module<Settings>();
  return settings ? settings->Values().play : PlayOptions{};
}

bool playedWithAssist(const engine::Engine& engine) {
  // The first cannon found answers for the whole level, whatever the options say by now.
  for (const auto& o : engine.objects())
    if (const auto* cannon = o->getComponent<RotateCannon>()) return cannon->pace().assisted();
  return playOptionsOf(engine).assisted();
}

float LevelPace::timeScale(const PlayOptions& options) {
  return static_cast<float>(options.gameSpeed) / 100.0f;
}

void LevelPace::begin(const PlayOptions& options, int levelSeconds) {
  startSeconds_ = options.clockSeconds(levelSeconds);
  untimed_ = options.clock == ClockAssist::untimed;
  // The clock chosen here stays for the whole level, so it marks the result from the start.
  assisted_ = options.clock != ClockAssist::normal;
  // Has to follow the assignment above, which would otherwise wipe a mark set for speed or aim
  // line.
  note(options);
}

void LevelPace::note(const PlayOptions& options) {
  if (options.gameSpeed < 100 || options.aimLine) assisted_ = true;
}

}  // namespace game
