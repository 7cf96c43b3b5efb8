#include "game/play/score.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/math.h"

namespace game {
namespace {

/// The failure guard of the two operations: the exception goes to the game log.
template <class Fn>
void guard(Fn&& fn) {
  engine::Engine* e = engine::Engine::current();
  if (e) {
    engine::guarded(e->log(), engine::GuardLog::Exception, std::forward<Fn>(fn));
    return;
  }
  try {
    fn();
  } catch (...) {  // no engine, no log: still never let a handler's failure escape
  }
}

}  // namespace

void Score::AddPoints(int count) {
  PointsDiferent = count;
  Points = engine::saturatingAdd(Points, PointsDiferent);
  if (Points > BestScore) BestScore = Points;
  guard([] {
    OnScoreChanged.raise(Points, PointsDiferent);
    if (!Levelcomplied()) {
      onlyOne = true;
      return;
    }
    if (onlyOne) {
      OnScoreComplied.raise(Points, PointsDiferent);
      onlyOne = false;
    }
  });
}

void Score::AddTime(int count) {
  Time = engine::saturatingAdd(Time, count);
  guard([count] {
    if (Time <= 0) {
      Time = 0;
      OnTimeZero.raise(0, 0);
    }
    engine::Engine* e = engine::Engine::current();
    if (!e || !e->anyActiveWithTag("Candy")) OnTimeZero.raise(Time, 0);
    OnTimeChanged.raise(Time, count);
  });
}

void Score::resetStatics() {
  Points = 0;
  BestScore = 0;
  PointsMinInLevel = 50;
  PointsDiferent = 0;
  Time = 0;
  onlyOne = false;
}

}  // namespace game
