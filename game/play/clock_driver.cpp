/*
 * Runs a level's clock: start() resets the score and loads the level's limits, fixedUpdate() takes
 * seconds off through Score::AddTime(), and the OnTimeZero handler stops the ticking.
 */
#include "game/play/clock_driver.h"

#include <string>

#include "engine/core/engine.h"
#include "game/play/score.h"

namespace game {

void ClockDriver::start() {
  Score::Points = 0;
  Score::Time = LevelTime;
  Score::PointsMinInLevel = LevelMinScore;
  Score::OnTimeZero.subscribe(Score::Action::bind<&ClockDriver::Score_OnTimeZero>(this));
  running = true;
}

void ClockDriver::fixedUpdate() {
  if (!running) return;
  // The step that ticks adds no time of its own. With steps of 0.25 s, five additions reach 1.25
  // and the sixth step ticks.
  if (oneSec > 1.0f) {
    oneSec = 0;
    Score::AddTime(-1);
  } else {
    oneSec += engine().time().fixedDeltaTime;
  }
}

void ClockDriver::Score_OnTimeZero(int total, int /*different*/) {
  if (!running) return;
  running = false;
  log().write("Time zero with " + std::to_string(total) + " s left and " +
              std::to_string(Score::Points) + " points");
}

void ClockDriver::onDestroy() {
  Score::OnTimeZero.unsubscribe(Score::Action::bind<&ClockDriver::Score_OnTimeZero>(this));
}

}  // namespace game
