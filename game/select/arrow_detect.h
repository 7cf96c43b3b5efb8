#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/select/key_gate.h"

namespace engine {
class Button;
}

namespace game {

/// Drives an authored grid of widget buttons with arrow keys, a d-pad or a TV remote: a
/// direction moves the highlight (wrapping column-wise at the edges), releasing "Submit"
/// presses the highlighted button, and every back key (KeyGate::backDown) loads "Menu", or
/// presses `BackKeyPresses` when there is one.
/// Showing the group selects `Buttons` entry 0, so the list's order says where it opens. A
/// button whose object is hidden is passed over, on through the list the way the step went.
class ArrowDetect final : public engine::Behaviour {
 public:
  using ButtonRef = engine::Ref<engine::Button>;

  /// Row by row, `countColumns` per row, in the order the arrows step through them (which
  /// need not be the screen's); the first is selected whenever the group shows.
  std::vector<ButtonRef> Buttons;
  int countColumns = 0;
  int countRows = 0;
  /// Keys already down when the group shows do nothing on it (see KeyGate): a held direction
  /// waits until both axes rest, a held "Submit" presses nothing.
  bool FreshPressOnly = false;
  /// Set: the back keys press it instead of loading "Menu" (a screen whose way back is a step
  /// to the screen that opened it).
  ButtonRef BackKeyPresses;

  /// The message of a failed grid check.
  static constexpr const char* kGridMismatch = "nesedi pocet riadkov a stlpcov";

  void onEnable() override;
  /// Logs the number of buttons and checks the grid; a failed check throws.
  void start() override;
  void update() override;

  /// The grid check: non-zero counts and a whole number of rows of `columns` buttons.
  [[nodiscard]] static bool gridFits(int buttonCount, int columns, int rows);

  struct Cell {
    int row, column;
    friend bool operator==(const Cell&, const Cell&) = default;
  };
  /// Where a stepped selection lands on a grid of `rows` x `columns`.
  [[nodiscard]] static Cell wrap(int row, int column, int rows, int columns);

  [[nodiscard]] int selectedRow() const { return selectIndexRow; }
  [[nodiscard]] int selectedColumn() const { return selectIndexColumn; }
  [[nodiscard]] engine::Button* selectedButton() const { return selectButton.get(); }
  /// Moves the selection to `button` when it is in `Buttons` (a screen coming back puts it on
  /// the button that opened the screen being left); the highlight follows next frame.
  void select(const engine::Button* button);

 private:
  [[nodiscard]] ButtonRef cellButton() const;  // the button of the selected cell, if any

  int selectIndexRow = 0;
  int selectIndexColumn = 0;
  ButtonRef selectButton;
  ButtonRef prevButton;
  bool isPressed = false;
  KeyGate keys;
  bool gridOk = false;  // navigation stays off after a failed check
};

}  // namespace game
