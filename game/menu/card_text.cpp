/*
 * Builds the cards' text style from a copy of the default skin's label, leaving the shared
 * defaults unchanged, and joins a row's stem and side into a control id.
 */
#include "game/menu/card_text.h"

#include <utility>

namespace game {

engine::GuiStyle cardTextStyle(float size, engine::TextAnchor anchor, engine::Color color,
                               std::string fitGroup) {
  engine::GuiStyle s = engine::GuiSkin::defaults().label;
  s.font = "DejaVu Sans:style=Bold";
  s.fontSize = size;
  s.normal.textColor = color;
  s.alignment = anchor;
  s.shrinkToFit = true;
  s.fitGroup = std::move(fitGroup);
  return s;
}

std::string cardControlId(std::string_view stem, std::string_view side) {
  std::string id(stem);
  id += side;
  return id;
}

}  // namespace game
