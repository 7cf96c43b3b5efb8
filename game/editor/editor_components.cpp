/*
 * Ties text names to three component types in the registry it is given, so that the types, their
 * public fields and one method are known there by string.
 */
#include "game/editor/editor_components.h"

#include "engine/assets/registry.h"
#include "engine/assets/texture.h"
#include "engine/gui/style.h"
#include "game/editor/editor_screen.h"
#include "game/editor/my_levels_screen.h"
#include "game/select/my_levels_button.h"

namespace game {

void registerEditorComponents(engine::ComponentRegistry& r) {
  // The strings stand apart from the C++ names: renaming a member changes the pointer here but not
  // the registered name.
  r.add<EditorScreen>("EditorScreen")
      .field("ButtonStyle", &EditorScreen::ButtonStyle)
      .field("PaletteStyle", &EditorScreen::PaletteStyle)
      .field("CardStyle", &EditorScreen::CardStyle)
      .field("Sweet", &EditorScreen::Sweet)
      .field("Clock", &EditorScreen::Clock)
      .field("Gift", &EditorScreen::Gift)
      .field("Sour", &EditorScreen::Sour)
      .field("Bomb", &EditorScreen::Bomb)
      .field("TimerBomb", &EditorScreen::TimerBomb);
  r.add<MyLevelsScreen>("MyLevelsScreen")
      .field("ButtonStyle", &MyLevelsScreen::ButtonStyle)
      .field("CardStyle", &MyLevelsScreen::CardStyle)
      .field("Star", &MyLevelsScreen::Star)
      .field("StarOff", &MyLevelsScreen::StarOff);
  // Registered with a method and no fields.
  r.add<MyLevelsButton>("MyLevelsButton").method("Open", &MyLevelsButton::Open);
}

}  // namespace game
