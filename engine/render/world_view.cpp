#include "engine/render/world_view.h"

#include "engine/core/object.h"
#include "engine/render/camera.h"

namespace engine {

std::optional<WorldView> WorldView::of(Engine& engine, int width, int height) {
  const Camera* camera = Camera::main(engine);
  if (!camera || !(camera->orthographicSize > 0)) return std::nullopt;
  const Vec3 at = camera->object().transform().position();
  WorldView view;
  view.cx = at.x;
  view.cy = at.y;
  view.outputW = static_cast<float>(width);
  view.outputH = static_cast<float>(height);
  // A taller output shows more sky: the box stands on its bottom edge, where the ground is. A
  // wider one shows more at the sides, the box centred.
  const float boxHeight = 2 * camera->orthographicSize;
  const bool taller = view.outputW * Camera::kAspectHeight < view.outputH * Camera::kAspectWidth;
  view.ppu = taller ? view.outputW * Camera::kAspectHeight / (boxHeight * Camera::kAspectWidth)
                    : view.outputH / boxHeight;
  view.centreX = view.outputW / 2;
  view.centreY = taller ? view.outputH - boxHeight * view.ppu / 2 : view.outputH / 2;
  return view;
}

}  // namespace engine
