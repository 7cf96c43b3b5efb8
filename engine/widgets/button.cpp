/*
 * Shows a button and runs its click bindings. Waking enlists its object with the widget canvas,
 * which sets hovered_, calls paint, and calls paintOver once the children are drawn. Clicks arrive
 * as a message whose handler is registered in the constructor.
 */
#include "engine/widgets/button.h"

#include <cstddef>

#include "engine/assets/strings.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/draw/draw_list.h"
#include "engine/widgets/widget_canvas.h"

namespace engine {

void Button::awake() {
  if (auto* canvas = engine().module<WidgetCanvas>()) canvas->enlist(object());
}

Button::Button() {
  onMessage(kClickMessage, [this] { runBindings(); });
}

bool Button::highlighted() const {
  const auto* canvas = engine().module<WidgetCanvas>();
  // While the pointer leads, forced_ is ignored but kept, so the key highlight can show again
  // later; without a canvas, forced_ alone decides.
  if (canvas && canvas->pointerLeads()) return highlightEnabled && hovered_;
  return forced_;
}

const std::string& Button::shownText() const {
  if (textKey.empty()) return text;
  const std::string* words = Strings::of(engine()).table().find(textKey);
  return words ? *words : text;
}

void Button::runBindings() {
  if (!interactable || !isActiveAndEnabled()) return;
  // By index on copies: a binding may add or replace bindings.
  const std::size_t n = onClick.size();
  // Bindings added during a click wait for the next one because n is fixed; the second test ends
  // the loop if a binding shrinks the list.
  for (std::size_t i = 0; i < n && i < onClick.size(); ++i) {
    const std::function<void()> call = onClick[i];
    if (call) engine().callHook(call);
  }
}

void Button::paintOver(DrawList& out, const Rect& box, float /*pixelsPerUnit*/) const {
  if (!focusFrame || !highlighted()) return;
  constexpr float kGrow = 0.1f;
  DrawCommand& c = out.add(DrawCommand::Kind::Texture);
  // A 320x100 box at (0, 0) becomes 384x120 at (-32, -10), still centred on the button.
  c.rect = {box.x - box.width * kGrow, box.y - box.height * kGrow, box.width * (1 + 2 * kGrow),
            box.height * (1 + 2 * kGrow)};
  c.texture = focusFrame;
}

void Button::paint(DrawList& out, const Rect& box, float pixelsPerUnit) const {
  const bool lit = highlighted();
  const auto& pic = lit && highlightPicture ? highlightPicture : picture;
  if (pic) {
    DrawCommand& c = out.add(DrawCommand::Kind::Texture);
    c.rect = box;
    c.texture = pic;
    c.color = lit && highlightColor ? *highlightColor : color;
  }
  if (const std::string& shown = shownText(); !shown.empty())
    look.draw(out, shown, box, pixelsPerUnit,
              lit && highlightTextColor ? *highlightTextColor : look.color);
}

}  // namespace engine
