/*
 * Enlists the panel's object with the widget canvas and paints up to two layers, either of which
 * may be absent.
 */
#include "engine/widgets/panel.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/draw/draw_list.h"
#include "engine/widgets/widget_canvas.h"

namespace engine {

void Panel::awake() {
  if (auto* canvas = engine().module<WidgetCanvas>()) canvas->enlist(object());
}

void Panel::paint(DrawList& out, const Rect& box, float /*pixelsPerUnit*/) const {
  // The fill is added before the picture so that it lies behind it.
  if (background.a > 0) {
    DrawCommand& fill = out.add(DrawCommand::Kind::FillRect);
    fill.rect = box;
    fill.color = background;
  }
  if (picture) {
    DrawCommand& pic = out.add(DrawCommand::Kind::Texture);
    pic.rect = box;
    pic.texture = picture;
    pic.color = color;
  }
}

}  // namespace engine
