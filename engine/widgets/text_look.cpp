/*
 * Turns a look and a string into one text draw command, passing the fitting settings along
 * unapplied.
 */
#include "engine/widgets/text_look.h"

namespace engine {

void TextLook::draw(DrawList& out, std::string_view text, const Rect& box, float pixelsPerUnit,
                    const Color& tint) const {
  DrawCommand& c = out.add(DrawCommand::Kind::Text);
  c.rect = box;
  c.text.assign(text);
  c.font = font;
  // Size 32 at 0.5 pixels per unit gives 16.
  c.fontPixels = fontSize * pixelsPerUnit;
  c.alignment = alignment;
  c.wordWrap = wordWrap;
  c.shrinkToFit = shrinkToFit;
  c.fitGroup = fitGroup;
  c.color = tint;
}

}  // namespace engine
