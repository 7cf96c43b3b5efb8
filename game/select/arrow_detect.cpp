#include "game/select/arrow_detect.h"

#include <stdexcept>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/input/input.h"
#include "engine/widgets/button.h"
#include "game/custom/custom_play.h"
#include "game/select/levels_buttons.h"

namespace game {

void ArrowDetect::onEnable() {
  // A group shown again starts at its first button; the highlight follows next frame.
  prevButton = ButtonRef();
  selectIndexRow = 0;
  selectIndexColumn = 0;
  keys.shown(engine().time().frameCount, FreshPressOnly);
  if (FreshPressOnly) isPressed = true;  // a direction held as the group shows waits for rest
}

bool ArrowDetect::gridFits(int buttonCount, int columns, int rows) {
  return columns != 0 && rows != 0 && buttonCount % columns == 0;
}

void ArrowDetect::start() {
  log().write(std::to_string(Buttons.size()));
  gridOk = gridFits(static_cast<int>(Buttons.size()), countColumns, countRows);
  if (!gridOk) throw std::runtime_error(kGridMismatch);
  if (Buttons.empty()) return;
  selectButton = Buttons.front();
  if (engine::Button* b = selectButton.get()) b->setHighlighted(true);
}

void ArrowDetect::select(const engine::Button* button) {
  if (!button || countColumns <= 0) return;
  for (std::size_t i = 0; i < Buttons.size(); ++i) {
    if (Buttons[i].get() != button) continue;
    selectIndexRow = static_cast<int>(i) / countColumns;
    selectIndexColumn = static_cast<int>(i) % countColumns;
    prevButton = ButtonRef();
    return;
  }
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

namespace {

bool hidden(const ArrowDetect::ButtonRef& button) {
  const engine::Object* o = button.object().get();
  return o && !o->activeInHierarchy();
}

}  // namespace

ArrowDetect::ButtonRef ArrowDetect::cellButton() const {
  const int index = selectIndexRow * countColumns + selectIndexColumn;
  return index >= 0 && index < static_cast<int>(Buttons.size())
             ? Buttons[static_cast<std::size_t>(index)]
             : ButtonRef();
}

void ArrowDetect::update() {
  const engine::Input& input = engine().input();
  const long frame = engine().time().frameCount;
  const Cell before{selectIndexRow, selectIndexColumn};
  LevelsButtons::stepDirection(input, isPressed, selectIndexRow, selectIndexColumn);
  const Cell moved{selectIndexRow, selectIndexColumn};
  // Not the frame's last word: the load happens next frame, and this frame's arrow and
  // "Submit" still count.
  if (keys.takesKeyDowns(frame) && KeyGate::backDown(input)) {
    if (BackKeyPresses.object().unset()) {
      if (!CustomPlay::leave(engine())) engine().loadScene("Menu");
    } else {
      LevelsButtons::press(BackKeyPresses);  // the way back is the frame's only action
      return;
    }
  }
  if (!gridOk) return;
  const Cell cell = wrap(selectIndexRow, selectIndexColumn, countRows, countColumns);
  selectIndexRow = cell.row;
  selectIndexColumn = cell.column;
  // A hidden button (one this run cannot use) is passed over, on through the list the way the
  // step went, so the grid steps as it would without it.
  const int count = static_cast<int>(Buttons.size());
  const int step = moved.row < before.row || moved.column < before.column ? -1 : 1;
  for (int tries = count; tries > 1 && hidden(cellButton()); --tries) {
    const int index = (selectIndexRow * countColumns + selectIndexColumn + step + count) % count;
    selectIndexRow = index / countColumns;
    selectIndexColumn = index % countColumns;
  }
  // A list shorter than the grid it names selects nothing past its end.
  selectButton = cellButton();
  LevelsButtons::refreshHighlight(Buttons, selectButton, prevButton);
  if (keys.submitReleased(input, frame)) LevelsButtons::press(selectButton);
}

}  // namespace game
