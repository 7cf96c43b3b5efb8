/*
 * Fits a design space to the current engine's viewport through the GUI matrix.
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
  const engine::Viewport& screen = e->platform().viewport;
  // Cast before dividing: 1280 over 1920 gives about 0.667, where integer division would give 0.
  const float sx = static_cast<float>(screen.width) / static_cast<float>(screenWidth);
  const float sy = static_cast<float>(screen.height) / static_cast<float>(screenHeight);
  gui->setMatrix(engine::GuiMatrix::trs({0, 0, 0}, {sx, sy, 1}));
}

}  // namespace game
