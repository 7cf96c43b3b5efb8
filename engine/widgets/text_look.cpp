#include "engine/widgets/text_look.h"

#include <utility>

namespace engine {

DrawCommand TextLook::command(std::string text, const Rect& box, float pixelsPerUnit,
                              const Color& tint) const {
  DrawCommand c;
  c.kind = DrawCommand::Kind::Text;
  c.rect = box;
  c.text = std::move(text);
  c.font = font;
  c.fontPixels = fontSize * pixelsPerUnit;
  c.alignment = alignment;
  c.wordWrap = wordWrap;
  c.shrinkToFit = shrinkToFit;
  c.fitGroup = fitGroup;
  c.color = tint;
  return c;
}

}  // namespace engine
