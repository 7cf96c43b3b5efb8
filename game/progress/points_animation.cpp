/*
 * Subscribes to the score's two events in start() and drops both in onDestroy(). In between, a
 * gain puts a copy of the matching effect at this object's place and rotation.
 */
#include "game/progress/points_animation.h"

#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "game/play/score.h"

namespace game {
namespace {
using Handler = Score::Action;
}  // namespace

void PointsAnimation::start() {
  scoreChangedConnection =
      Score::OnScoreChanged.subscribe(Handler::bind<&PointsAnimation::Score_OnScoreChanged>(this));
  timeChangedConnection =
      Score::OnTimeChanged.subscribe(Handler::bind<&PointsAnimation::Score_OnTimeChanged>(this));
}

// The events belong to Score while the handlers are bound to this object, so they have to go
// before it does.
void PointsAnimation::onDestroy() {
  scoreChangedConnection.disconnect();
  timeChangedConnection.disconnect();
}

void PointsAnimation::Score_OnScoreChanged(int /*total*/, int different) {
  if (different > 0) effect(particleAddPoints);
}

void PointsAnimation::Score_OnTimeChanged(int /*total*/, int different) {
  // The clock's own tick (-1) and the big bonuses are not rewards worth a sparkle.
  if (different >= 1 && different <= 59) effect(particleAddTime);
}

void PointsAnimation::effect(const engine::TemplateRef& particle) {
  if (!particle) throw std::runtime_error("'" + object().name() + "' has no effect to play");
  const auto& t = object().transform();
  engine::Object& copy = engine().instantiate(*particle, t.position(), t.rotation());
  // The removal is ordered at once with a delay, so no timer has to be kept here.
  engine().destroy(copy, kEffectSeconds);
}

}  // namespace game
