/*
 * Fits a caller's design space to the viewport by replacing the GUI matrix, which stays as it was
 * without an engine or a GUI module.
 */
#include "game/overlay/auto_resize.h"

#include "engine/core/engine.h"
#include "engine/gui/gui.h"

namespace game {

void AutoResize(int screenWidth, int screenHeight) {
  engine::Engine* e = engine::Engine::current();
  if (!e) return;
  auto* gui = e->module<engine::Gui>();
  if (!gui) return;
  const engine::Rect& area = e->platform().viewport.area;
  // A 2560 by 1080 area for a 1920 by 1080 space gives sx 1.333 and sy 1.
  const float sx = area.width / static_cast<float>(screenWidth);
  const float sy = area.height / static_cast<float>(screenHeight);
  gui->setMatrix(engine::GuiMatrix::trs({area.x, area.y, 0}, {sx, sy, 1}));
}

}  // namespace game
