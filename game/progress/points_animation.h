#pragma once

#include "engine/core/component.h"
#include "engine/core/scene.h"
#include "engine/core/static_event.h"

namespace game {

/// Plays a particle effect where it stands when the player gains points or seconds.
class PointsAnimation final : public engine::Behaviour {
 public:
  /// Seconds an effect copy lives.
  static constexpr float kEffectSeconds = 2;

  engine::TemplateRef particleAddPoints;
  engine::TemplateRef particleAddTime;

  void start() override;
  void onDestroy() override;

 private:
  void Score_OnScoreChanged(int total, int different);
  void Score_OnTimeChanged(int total, int different);
  void effect(const engine::TemplateRef& particle);

  engine::Connection scoreChangedConnection;
  engine::Connection timeChangedConnection;
};

}  // namespace game
