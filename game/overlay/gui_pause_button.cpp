#include "game/overlay/gui_pause_button.h"

#include "engine/core/engine.h"
#include "engine/gui/gui.h"
#include "engine/input/input.h"
#include "game/overlay/gui_start_counter.h"
#include "game/select/utils.h"

namespace game {

void GuiPauseButton::AutoResize(int screenWidth, int screenHeight) {
  game::AutoResize(screenWidth, screenHeight);
}

void GuiPauseButton::start() {
  resolutions = kReferenceResolution;
  isTv = Utils::IsAndroidTv();
}

bool GuiPauseButton::pauseKeyWorks() { return IsShowing && !GuiStartCounter::running(); }

void GuiPauseButton::update() {
  const engine::Input& in = engine().input();
  // A level left running in the background would be lost by the time the player is back; it
  // takes the pause button's own path, so only pressing pause again resumes it. Televisions
  // too, where the buttons are hidden.
  if (in.focusLost() && IsShowing && !IsPause) OnClickedPause.raise();
  // The pause key is the pause button under a finger: one press, one toggle. A key held from
  // before play counts only when it is pressed again.
  else if (in.getButtonDown(kPauseButton) && pauseKeyWorks()) OnClickedPause.raise();
}

void GuiPauseButton::onGui() {
  AutoResize(resolutions.width, resolutions.height);
  auto* gui = engine().module<engine::Gui>();
  if (!gui) return;
  if (myGUISkin) gui->setSkin(myGUISkin);
  if (!IsShowing || isTv) return;
  // A tap on a button is a touch on the level too: during play it also fires.
  gui->letPressesThrough();
  // Each handler runs before the next button is drawn: a menu click may end the scene.
  if (gui->button(kPauseRect, Pause, "pause")) OnClickedPause.raise();
  if (gui->button(kMenuRect, Menu, "menu")) OnClickedMenu.raise();
  if (gui->button(kMuteRect, Mute, "mute")) OnClickedMute.raise();
}

}  // namespace game
