#include "engine/widgets/label.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/widgets/widget_canvas.h"

#include "engine/gui/draw_list.h"

namespace engine {

void Label::awake() {
  if (auto* canvas = engine().module<WidgetCanvas>()) canvas->enlist(object());
}

void Label::paint(DrawList& out, const Rect& box, float pixelsPerUnit) const {
  if (text_.empty()) return;
  out.commands.push_back(look.command(text_, box, pixelsPerUnit, look.color));
}

}  // namespace engine
