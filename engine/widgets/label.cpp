/*
 * Enlists the label's object with the widget canvas and draws its text, looked up anew at each
 * paint.
 */
#include "engine/widgets/label.h"

#include "engine/assets/strings.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/draw/draw_list.h"
#include "engine/widgets/widget_canvas.h"

namespace engine {

void Label::awake() {
  if (auto* canvas = engine().module<WidgetCanvas>()) canvas->enlist(object());
}

const std::string& Label::text() const {
  if (key.empty()) return text_;
  const std::string* words = Strings::of(engine()).table().find(key);
  // No copy is made: the reference leads into the string table or to text_, whichever supplied the
  // words.
  return words ? *words : text_;
}

void Label::paint(DrawList& out, const Rect& box, float pixelsPerUnit) const {
  const std::string& shown = text();
  if (shown.empty()) return;
  look.draw(out, shown, box, pixelsPerUnit, look.color);
}

}  // namespace engine
