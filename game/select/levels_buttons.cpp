/*
 * Builds a page of level buttons from a template and lets arrow keys, a pad or a remote walk over
 * it. start() reads the kept replays, then fills Buttons with the level cells followed by the
 * static row, and that order is what turns a row and column into an index. Each frame update()
 * handles the back keys first, then steps the selection, wraps it onto the grid, repaints the
 * highlight and last sends the click. Clearing prevButton is how other methods ask for a repaint
 * on the next frame.
 */
#include "game/select/levels_buttons.h"

#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/input/input.h"
#include "engine/input/keys.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/widget_components.h"
#include "game/progress/levels.h"
#include "game/select/button_level.h"

namespace game {

// Clearing prevButton makes refreshHighlight() see a change even if the same button is selected
// again, so the highlight is repainted.
void LevelsButtons::onEnable() {
  // A page shown again starts at its top-left button; the highlight follows next frame.
  prevButton = ButtonRef();
  selectIndexRow = 0;
  selectIndexColumn = 0;
  keys.shown(engine().time().frameCount, FreshPressOnly);
  if (FreshPressOnly) isPressed = true;  // a direction held as the page shows waits for rest
}

// The replays are read before the grid is built, and ToggleWatch() later consults this copy rather
// than reading them again.
void LevelsButtons::start() {
  best_ = BestReplays(engine());
  buildGrid();
}

void LevelsButtons::ToggleWatch() {
  watching_ = !watching_;
  // The last row holds static buttons, so it is left out: 5 columns and 4 rows give 15 level
  // buttons.
  const int levelCount = countColumns * (countRows - 1);
  for (int i = 0; i < levelCount && i < static_cast<int>(Buttons.size()); ++i) {
    engine::Object* o = Buttons[static_cast<std::size_t>(i)].object().get();
    // Entries are empty until buildGrid() has run, and such entries are skipped.
    if (auto* level = o ? o->getComponent<ButtonLevel>() : nullptr)
      level->showWatch(watching_ && !level->locked() && best_.of(level->levelNumber()));
  }
}

void LevelsButtons::buildGrid() {
  if (!ButtonPrefabs) throw std::runtime_error("LevelsButtons on '" + object().name() +
                                               "' has no ButtonPrefabs template");
  selectIndexRow = 0;
  selectIndexColumn = 0;
  const int levelCount = countColumns * (countRows - 1);
  // Level buttons take the front and static ones the tail, so with 2 static buttons the size is 17
  // and the tail starts at index 15.
  Buttons.assign(ButtonsStatic.size() + static_cast<std::size_t>(levelCount), ButtonRef());
  const LevelGrid grid(engine(), Levels::MaxAllowLevel());
  const int first = startIndex + 1;
  int i = 0;
  for (int j = 0; j < countRows - 1; ++j) {
    for (int k = 0; k < countColumns; ++k, ++i) {
      engine::Object& copy = engine::addWidgetChild(object(), *ButtonPrefabs);
      // Cells are 160 apart: columns run from x = -400 to 240, and rows go down from y = 210
      // through 50 to -110.
      copy.transform().setLocalPosition(
          {160.0f * static_cast<float>(k) - 400.0f, 210.0f - 160.0f * static_cast<float>(j), 0});
      // A template lacking either component stops the build with an exception, so later code can
      // count on both.
      auto* level = copy.getComponent<ButtonLevel>();
      if (!level || !copy.getComponent<engine::Button>())
        throw std::runtime_error("level button template '" + ButtonPrefabs->name() +
                                 "' needs a ButtonLevel and a Button");
      level->show(grid.cell(first, i));
      level->showWatch(false);
      Buttons[static_cast<std::size_t>(i)] = ButtonRef(engine::ObjectRef(&copy));
    }
  }
  // The page label is optional; without the child or its Label the grid still works.
  if (engine::Object* page = object().findChild("Page"))
    if (auto* label = page->getComponent<engine::Label>())
      label->setText(LevelGrid::pageText(LevelGrid::pageOf(first)));
  for (std::size_t s = 0; s < ButtonsStatic.size(); ++s)
    Buttons[static_cast<std::size_t>(levelCount) + s] = ButtonsStatic[s];
  // The first button is lit at once, but prevButton is left alone, so the next update() still
  // darkens the others.
  selectButton = Buttons.front();
  if (engine::Button* b = selectButton.get()) b->setHighlighted(true);
}

void LevelsButtons::select(const engine::Button* button) {
  // A null must not reach the loop, where it would match the first empty entry.
  if (!button) return;
  for (std::size_t i = 0; i < Buttons.size(); ++i) {
    if (Buttons[i].get() != button) continue;
    // The static row's buttons sit at row kRows - 1 from column 0, which this also gives.
    selectIndexRow = static_cast<int>(i) / kColumns;
    // Index 7 gives row 1, column 2, and index 16 gives row 3, column 1, the second static button.
    selectIndexColumn = static_cast<int>(i) % kColumns;
    prevButton = ButtonRef();
    return;
  }
}

// The row is settled before the column because the static row may be narrower. With 3 static
// buttons, (-1, 2) becomes row 3, column 2, index 17, while (3, -1) first becomes column 4, then
// 0, index 15.
LevelsButtons::Cell LevelsButtons::wrap(int row, int column, int staticCount) {
  if (row < 0) row = kRows - 1;
  if (row > kRows - 1) row = 0;
  if (column < 0) column = kColumns - 1;
  const int width = row > kRows - 2 ? staticCount : kColumns;
  if (column > width - 1) column = 0;
  int index = row * kColumns + column;
  // Row and column stay put: a row with no button here lands on the first button.
  if (index > kColumns * (kRows - 1) + staticCount - 1) index = 0;
  return {row, column, index};
}

void LevelsButtons::update() {
  const engine::Input& input = engine().input();
  const long frame = engine().time().frameCount;
  logKeys();
  if (!BackButton.object().unset() && keys.takesKeyDowns(frame) && KeyGate::backDown(input)) {
    press(BackButton);  // the page's way back is the frame's only action
    return;
  }
  // The step may leave the row or column one outside the grid, so wrap() must run before either is
  // used as an index.
  stepDirection(input, isPressed, selectIndexRow, selectIndexColumn);
  const Cell cell = wrap(selectIndexRow, selectIndexColumn, static_cast<int>(ButtonsStatic.size()));
  selectIndexRow = cell.row;
  selectIndexColumn = cell.column;
  selectIndex = cell.index;
  if (selectIndex >= static_cast<int>(Buttons.size())) return;  // the grid was never built
  // Selection and highlight are settled before "Submit" is looked at, so a step and a release in
  // one frame press the newly selected button.
  selectButton = Buttons[static_cast<std::size_t>(selectIndex)];
  refreshHighlight(Buttons, selectButton, prevButton);
  if (keys.submitReleased(input, frame)) press(selectButton);
}

void LevelsButtons::logKeys() {
  const engine::Input& input = engine().input();
  // Key 0 is skipped. When several keys go down in one frame each is logged, and currentButton
  // keeps the last.
  for (std::size_t k = 1; k < engine::kKeyCount; ++k) {
    const auto key = static_cast<engine::Key>(k);
    if (!input.getKeyDown(key)) continue;
    currentButton = std::string(engine::keyName(key));
    log().write(currentButton);
  }
}

void LevelsButtons::stepDirection(const engine::Input& input, bool& latch, int& row,
                                  int& column) {
  // Both axes must be back at exactly 0 before another step, so holding a direction moves only
  // once.
  if (input.getAxisRaw("Horizontal") == 0 && input.getAxisRaw("Vertical") == 0) latch = false;
  if (latch) return;
  // Each test reads its axis afresh and all four run, so a diagonal moves both ways at once.
  if (input.getAxisRaw("Horizontal") > 0) {
    ++column;
    latch = true;
  }
  if (input.getAxisRaw("Horizontal") < 0) {
    --column;
    latch = true;
  }
  if (input.getAxisRaw("Vertical") < 0) {
    // Rows count downwards, so a negative vertical axis raises the row.
    ++row;
    latch = true;
  }
  if (input.getAxisRaw("Vertical") > 0) {
    --row;
    latch = true;
  }
}

void LevelsButtons::refreshHighlight(const std::vector<ButtonRef>& buttons,
                                     const ButtonRef& selected, ButtonRef& prev) {
  // An unchanged selection ends here, so the buttons are not touched every frame.
  if (selected.object() == prev.object()) return;
  prev = selected;
  engine::Button* lit = selected.get();
  if (lit) lit->setHighlighted(true);
  // Comparing with lit keeps a button that is listed twice from being darkened. If the selected
  // button is gone, lit is null and all the rest go dark.
  for (const ButtonRef& b : buttons) {
    engine::Button* button = b.get();
    if (button && button != lit) button->setHighlighted(false);
  }
}

void LevelsButtons::press(const ButtonRef& button) {
  // An unset or vanished button gets no message, so callers need not check first.
  if (engine::Object* o = button.object().get()) o->sendMessage(engine::Button::kClickMessage);
}

}  // namespace game
