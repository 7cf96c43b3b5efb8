#pragma once

#include "engine/core/component.h"

namespace game {

/// Stand-in for the cannon until it exists: sets the level up and ticks the clock once a
/// clock second, and stops at time zero.
class ClockDriver final : public engine::Behaviour {
 public:
  int LevelMinScore = 50;
  int LevelTime = 100;

  void start() override;
  void fixedUpdate() override;
  void onDestroy() override;

 private:
  void Score_OnTimeZero(int total, int different);
  bool running = false;
  float oneSec = 0;
};

}  // namespace game
