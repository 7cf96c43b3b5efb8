#include "game/access/contrast_look.h"

#include "engine/core/engine.h"
#include "engine/gui/gui.h"
#include "engine/widgets/widget_canvas.h"
#include "game/custom/custom_play.h"
#include "game/progress/settings.h"

namespace game {

engine::SceneDrawing::Emphasis ContrastLook::emphasisFor(const PlayOptions& options, bool inLevel) {
  engine::SceneDrawing::Emphasis e;
  if (!options.highContrast) return e;
  // Blocks are the objects the cannon can catch: "Candy", and the sour blobs' "CandyEnemy".
  e.outlineTags = {"Candy", "CandyEnemy"};
  e.outer = {1, 0.97f, 0.78f, 1};      // a warm light rim against the darkened backdrop...
  e.inner = {0.08f, 0.03f, 0.12f, 1};  // ...and a dark one between it and the block's colours
  if (inLevel) {
    e.shade = kBackdropShade;
    e.shadeFromOrder = kFieldOrder;
  }
  return e;
}

bool ContrastLook::highContrast(engine::Engine& engine) {
  const auto* settings = engine.module<Settings>();
  return settings && settings->Values().play.highContrast;
}

void ContrastLook::lateUpdate(float /*scaledDelta*/) {
  const auto* settings = engine_.module<Settings>();
  if (!settings) return;
  const PlayOptions& options = settings->Values().play;
  const float scale = static_cast<float>(options.textSize) / 100.0f;
  if (auto* gui = engine_.module<engine::Gui>()) gui->setTextScale(scale);
  if (auto* canvas = engine_.module<engine::WidgetCanvas>()) canvas->setTextScale(scale);
  if (auto* scene = engine_.module<engine::SceneDrawing>()) {
    const bool inLevel =
        engine_.sceneName().rfind("Level", 0) == 0 || CustomPlay::isCustomScene(engine_);
    engine::SceneDrawing::Emphasis wanted = emphasisFor(options, inLevel);
    if (!(wanted == scene->emphasis())) scene->setEmphasis(std::move(wanted));
  }
}

}  // namespace game
