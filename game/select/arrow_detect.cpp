#include "game/select/arrow_detect.h"

#include <stdexcept>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/input/input.h"
#include "engine/input/keys.h"
#include "engine/widgets/button.h"
#include "game/progress/control_slots.h"
#include "game/select/levels_buttons.h"

namespace game {

void ArrowDetect::onEnable() {
  // A group shown again starts at its start button; the highlight follows next frame.
  prevButton = ButtonRef();
  selectStart();
  keys.shown(engine().time().frameCount, FreshPressOnly);
  if (FreshPressOnly) isPressed = true;  // a direction held as the group shows waits for rest
}

void ArrowDetect::selectStart() {
  // Before the grid check the column count may still be 0: then the first cell.
  selectIndexRow = countColumns > 0 ? StartSelection / countColumns : 0;
  selectIndexColumn = countColumns > 0 ? StartSelection % countColumns : 0;
}

bool ArrowDetect::gridFits(int buttonCount, int columns, int rows) {
  return columns != 0 && rows != 0 && buttonCount % columns == 0;
}

void ArrowDetect::start() {
  log().write(std::to_string(Buttons.size()));
  gridOk = gridFits(static_cast<int>(Buttons.size()), countColumns, countRows);
  if (!gridOk) throw std::runtime_error(kGridMismatch);
  if (Buttons.empty()) return;
  const int asked = StartSelection;
  // Past the end, the group still works from its first button; the failure is logged.
  if (asked >= static_cast<int>(Buttons.size())) {
    StartSelection = 0;
    selectStart();
  }
  selectButton = Buttons[static_cast<std::size_t>(StartSelection)];
  if (engine::Button* b = selectButton.get()) b->setHighlighted(true);
  if (asked != StartSelection)
    throw std::runtime_error("ArrowDetect on '" + object().name() + "': StartSelection " +
                             std::to_string(asked) + " is past its " +
                             std::to_string(Buttons.size()) + " buttons");
}

ArrowDetect::Cell ArrowDetect::wrap(int row, int column, int rows, int columns) {
  // Each step sees the ones before it: leaving the top or bottom moves to the neighbouring
  // column, leaving a side moves to the other end of the grid.
  if (row < 0) --column;
  if (row > rows - 1) ++column;
  if (column < 0) row = rows - 1;
  if (column > columns - 1) {
    row = 0;
  } else if (row < 0) {
    row = rows - 1;
  }
  if (row > rows - 1) row = 0;
  if (column < 0) {
    column = columns - 1;
  } else if (column > columns - 1) {
    column = 0;
  }
  return {row, column};
}

void ArrowDetect::update() {
  const engine::Input& input = engine().input();
  const long frame = engine().time().frameCount;
  LevelsButtons::stepDirection(input, isPressed, selectIndexRow, selectIndexColumn);
  if (keys.takesKeyDowns(frame)) {
    if (BackButton.object().unset()) {
      if (input.getKeyDown(engine::Key::Backspace) || ControlSlots::reboundBackDown(input))
        engine().loadScene("Menu");
    } else if (KeyGate::backDown(input)) {
      // The back button's action is the frame's only one: a "Submit" let go at the same
      // moment presses nothing.
      LevelsButtons::press(BackButton);
      return;
    }
  }
  if (!gridOk) return;
  const Cell cell = wrap(selectIndexRow, selectIndexColumn, countRows, countColumns);
  selectIndexRow = cell.row;
  selectIndexColumn = cell.column;
  const int index = selectIndexRow * countColumns + selectIndexColumn;
  // A list shorter than the grid it names selects nothing past its end.
  selectButton = index >= 0 && index < static_cast<int>(Buttons.size())
                     ? Buttons[static_cast<std::size_t>(index)]
                     : ButtonRef();
  LevelsButtons::refreshHighlight(Buttons, selectButton, prevButton);
  if (keys.submitReleased(input, frame)) LevelsButtons::press(selectButton);
}

}  // namespace game
