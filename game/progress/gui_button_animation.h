#pragma once

#include "engine/core/component.h"
#include "engine/core/scene.h"
#include "engine/core/static_event.h"

namespace game {

/// Plays a particle effect on the pause button (when the level is paused at that moment) and
/// on the mute button.
class GuiButtonAnimation final : public engine::Behaviour {
 public:
  /// Seconds an effect copy lives.
  static constexpr float kEffectSeconds = 2;

  engine::TemplateRef particlePause;
  engine::TemplateRef particleMute;

  void start() override;
  void onDestroy() override;

 private:
  void GuiPauseButton_OnClickedPause();
  void GuiPauseButton_OnClickedMute();
  void effect(const engine::TemplateRef& particle);

  engine::Connection pauseConnection;
  engine::Connection muteConnection;
};

}  // namespace game
