#include "game/progress/gui_button_animation.h"

#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "game/overlay/gui_pause_button.h"
#include "game/play/rotate_cannon.h"

namespace game {
namespace {
using Click = GuiPauseButton::ClickAction;
}  // namespace

void GuiButtonAnimation::start() {
  pauseConnection = GuiPauseButton::OnClickedPause.subscribe(
      Click::bind<&GuiButtonAnimation::GuiPauseButton_OnClickedPause>(this));
  muteConnection = GuiPauseButton::OnClickedMute.subscribe(
      Click::bind<&GuiButtonAnimation::GuiPauseButton_OnClickedMute>(this));
}

void GuiButtonAnimation::onDestroy() {
  pauseConnection.disconnect();
  muteConnection.disconnect();
  engine::guarded(log(), engine::GuardLog::Message, [&] { engine().destroy(object()); });
}

void GuiButtonAnimation::GuiPauseButton_OnClickedPause() {
  // Reads the time scale as the cannon's handler left it (or is about to change it): whichever
  // of the two subscribed first decides whether this marks entering or leaving the pause. A
  // level played slower is not paused.
  if (engine().time().timeScale <= RotateCannon::kTimeScalePaused) effect(particlePause);
}

void GuiButtonAnimation::GuiPauseButton_OnClickedMute() { effect(particleMute); }

void GuiButtonAnimation::effect(const engine::TemplateRef& particle) {
  if (!particle) throw std::runtime_error("'" + object().name() + "' has no effect to play");
  const auto& t = object().transform();
  engine::Object& copy = engine().instantiate(*particle, t.position(), t.rotation());
  engine().destroy(copy, kEffectSeconds);
}

}  // namespace game
