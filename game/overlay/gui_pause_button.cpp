#include "game/overlay/gui_pause_button.h"

#include "engine/core/engine.h"
#include "engine/gui/gui.h"
#include "engine/input/input.h"
#include "game/select/utils.h"

namespace game {

void GuiPauseButton::AutoResize(int screenWidth, int screenHeight) {
  game::AutoResize(screenWidth, screenHeight);
}

void GuiPauseButton::start() {
  resolutions = kReferenceResolution;
  isTv = Utils::IsAndroidTv();
}

void GuiPauseButton::update() {
  // A level left running in the background would be lost by the time the player is back; it
  // takes the pause button's own path, so only pressing pause again resumes it. Televisions
  // too, where the buttons are hidden.
  if (engine().input().focusLost() && IsShowing && !IsPause) OnClickedPause.raise();
}

void GuiPauseButton::onGui() {
  AutoResize(resolutions.width, resolutions.height);
  auto* gui = engine().module<engine::Gui>();
  if (!gui) return;
  if (myGUISkin) gui->setSkin(myGUISkin);
  if (!IsShowing || isTv) return;
  // Each handler runs before the next button is drawn: a menu click may end the scene.
  if (gui->button(kPauseRect, Pause, "pause")) OnClickedPause.raise();
  if (gui->button(kMenuRect, Menu, "menu")) OnClickedMenu.raise();
  if (gui->button(kMuteRect, Mute, "mute")) OnClickedMute.raise();
}

}  // namespace game
