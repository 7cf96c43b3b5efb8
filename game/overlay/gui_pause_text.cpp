/*
 * Draws the pause caption as two offset layers: update() copies the pause flag, and onGui() draws
 * from that copy, in the box start() sets in reference units.
 */
#include "game/overlay/gui_pause_text.h"

#include "engine/assets/strings.h"
#include "engine/core/engine.h"
#include "engine/gui/gui.h"
#include "game/overlay/gui_pause_button.h"

namespace game {

void GuiPauseText::AutoResize(int screenWidth, int screenHeight) {
  game::AutoResize(screenWidth, screenHeight);
}

void GuiPauseText::start() {
  resolutions = kReferenceResolution;
  position = {700, 300, 500, 500};
}

void GuiPauseText::update() { showPauseText = GuiPauseButton::IsPause; }

void GuiPauseText::onGui() {
  if (!showPauseText) return;
  auto* gui = engine().module<engine::Gui>();
  if (!gui) return;
  AutoResize(resolutions.width, resolutions.height);
  pauseText = engine::Strings::of(engine()).text("pause.title");
  // The back layer goes first, so the front one, 2 units left and 10 up at (698, 290), lands on
  // top.
  gui->label(position, pauseText, StyleStartCounterZ0);
  gui->label({position.x - 2, position.y - 10, position.width, position.height}, pauseText,
             StyleStartCounterZ1);
}

}  // namespace game
