#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/scene.h"
#include "game/replay/best_replays.h"
#include "game/screens/level_grid.h"
#include "game/select/key_gate.h"

namespace engine {
class Button;
class Input;
}  // namespace engine

namespace game {

/// The level-select grid of the panel menu: a page of LevelGrid's level buttons copied from a
/// template (three rows of five), each showing its cell (its level, lock and stars), and a last
/// row of authored buttons; a Label on the direct child "Page" says which page it is ("1/3").
/// Arrow keys, a d-pad or a remote move a highlight over it; releasing "Submit" presses the
/// highlighted button; with a `BackButton`, the back keys press that one.
///
/// The grid stepping here (press latch, highlight, submit) is shared with ArrowDetect.
class LevelsButtons final : public engine::Behaviour {
 public:
  using ButtonRef = engine::Ref<engine::Button>;

  /// The level button: a ButtonLevel and a Button, with direct children "Lock" and "Label".
  engine::TemplateRef ButtonPrefabs;
  /// The last row, left to right; may be empty.
  std::vector<ButtonRef> ButtonsStatic;
  /// The level before the first button: the grid shows the page of LevelGrid that opens with
  /// level startIndex + 1.
  int startIndex = 0;
  /// Set: the back keys (KeyGate::backDown) press it.
  ButtonRef BackButton;
  /// Keys already down when the page shows do nothing on it (see KeyGate).
  bool FreshPressOnly = false;

  static constexpr int kColumns = LevelGrid::kColumns;
  static constexpr int kRows = LevelGrid::kRows + 1;  ///< the static row included

  void onEnable() override;
  void start() override;

  /// The page's "Watch" button: turns watching on or off. While on, each open level with a
  /// kept replay shows its badge (ButtonLevel::showWatch) and plays its best run when pressed;
  /// the others press nothing.
  void ToggleWatch();
  [[nodiscard]] bool watching() const { return watching_; }
  /// The best kept runs, read when the page starts.
  [[nodiscard]] const BestReplays& bestReplays() const { return best_; }
  void update() override;

  /// Every button of the grid: level buttons row by row, then the static row.
  [[nodiscard]] const std::vector<ButtonRef>& buttons() const { return Buttons; }
  [[nodiscard]] int selectedRow() const { return selectIndexRow; }
  [[nodiscard]] int selectedColumn() const { return selectIndexColumn; }
  [[nodiscard]] int selectedIndex() const { return selectIndex; }
  [[nodiscard]] engine::Button* selectedButton() const { return selectButton.get(); }
  /// Moves the selection to `button` when it is on the grid; the highlight follows next frame.
  void select(const engine::Button* button);

  struct Cell {
    int row, column, index;
    friend bool operator==(const Cell&, const Cell&) = default;
  };
  /// Where a stepped selection lands on this grid with `staticCount` buttons in the last row.
  [[nodiscard]] static Cell wrap(int row, int column, int staticCount);

  // --- grid stepping, shared with ArrowDetect ---------------------------------------------
  /// The direction part: both axes at rest clear the latch; while it is clear, each of the
  /// four tests that passes moves the selection one step and sets it (diagonals move both).
  static void stepDirection(const engine::Input& input, bool& latch, int& row, int& column);
  /// The highlight part: a newly selected button becomes `prev`, is lit, and every other
  /// entry of `buttons` goes dark.
  static void refreshHighlight(const std::vector<ButtonRef>& buttons, const ButtonRef& selected,
                               ButtonRef& prev);
  /// The submit part, once "Submit" was released: sends the click message to `button`.
  static void press(const ButtonRef& button);

 private:
  void buildGrid();
  void logKeys();

  int selectIndex = 0;
  int selectIndexRow = 0;
  int selectIndexColumn = 0;
  std::vector<ButtonRef> Buttons = std::vector<ButtonRef>(kColumns * (kRows - 1));
  int countColumns = kColumns;
  int countRows = kRows;
  ButtonRef selectButton;
  ButtonRef prevButton;
  std::string currentButton;
  bool isPressed = false;
  KeyGate keys;
  BestReplays best_;
  bool watching_ = false;
};

}  // namespace game
