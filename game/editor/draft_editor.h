#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "game/editor/level_draft.h"

namespace game {

/// Edits a draft with undo and redo: every change is one step back (at most kMostUndoSteps
/// kept). A change that would leave the draft as it was is no step and returns false, and so is
/// one the rules refuse: blocks stay on the field (a slide's far end too) and never overlap,
/// values stay in their ranges, the stars above the target.
class DraftEditor {
 public:
  static constexpr std::size_t kMostUndoSteps = 200;

  explicit DraftEditor(LevelDraft draft = {});
  [[nodiscard]] const LevelDraft& draft() const { return draft_; }
  /// The block covering a cell (the nearest, where two touch).
  [[nodiscard]] std::optional<std::size_t> blockAt(int cellX, int cellY) const;
  /// Whether `block` may stand where it says: on the field, its slide's far end too, clear of
  /// every other block (`except`: the block it would replace).
  [[nodiscard]] bool fits(const DraftBlock& block, std::optional<std::size_t> except = {}) const;

  bool place(BlockKind kind, int cellX,
             int cellY);  ///< false: off the field, or the cell taken, or full
  bool move(std::size_t block, int cellX, int cellY);
  bool turn(std::size_t block, int steps);  ///< 15 degrees a step, either way, round the circle
  bool remove(std::size_t block);
  bool setTimer(std::size_t block, int seconds);  ///< timer bombs only
  /// A rail's far point is always kRailCells to the right; `cellsX` and `cellsY` are for slides.
  bool setMotion(std::size_t block, BlockMotion motion, int cellsX, int cellsY, int delayTenths);
  bool setWorld(int world);
  bool setSeconds(int seconds);
  /// Raises the stars with the target where they would no longer be above it.
  bool setTarget(int target);
  bool setStars(int two, int three);  ///< target < two < three
  bool setTitle(std::string title);   ///< as draftTitle keeps it

  bool undo();
  bool redo();
  [[nodiscard]] bool canUndo() const { return !undo_.empty(); }
  [[nodiscard]] bool canRedo() const { return !redo_.empty(); }
  /// Whether the draft differs from the one last marked saved (or given at the start).
  [[nodiscard]] bool changedSinceSave() const { return draft_ != saved_; }
  void markSaved() { saved_ = draft_; }

 private:
  /// Makes `next` the draft as one step, when it differs.
  bool commit(LevelDraft next);

  LevelDraft draft_;
  LevelDraft saved_;
  std::vector<LevelDraft> undo_;  // oldest first
  std::vector<LevelDraft> redo_;  // the next redo last
};

/// A cursor on the grid and a palette, for keys, pad and remote: arrows move the cursor a cell
/// (or carry the held block), and the palette is a row of kinds picked by buttons. A block is
/// picked up where it stands and put down at the cursor as one move (one undo step).
class DraftCursor {
 public:
  static constexpr std::array<BlockKind, 8> kPalette = {
      BlockKind::smallSweet, BlockKind::sweet, BlockKind::largeSweet, BlockKind::clock,
      BlockKind::gift,       BlockKind::sour,  BlockKind::bomb,       BlockKind::timerBomb};

  explicit DraftCursor(DraftEditor& editor) : editor_(editor) {}

  [[nodiscard]] DraftCell cell() const { return cell_; }
  /// One cell each way at most; the cursor stays on the field. False when it could not move.
  bool step(int dx, int dy);
  /// To a cell of the pointer's, the nearest on the field.
  void moveTo(DraftCell cell);

  [[nodiscard]] BlockKind chosen() const { return kPalette[palette_]; }
  [[nodiscard]] std::size_t paletteIndex() const { return palette_; }
  void choose(BlockKind kind);
  /// Steps along the palette, round from the last to the first.
  void nextKind(int steps);

  /// The block under the cursor, if any (none while one is held).
  [[nodiscard]] std::optional<std::size_t> under() const;
  /// Places the chosen kind at the cursor.
  bool place();
  /// Removes the block under the cursor.
  bool removeUnder();

  /// Picks up the block under the cursor; it goes with the cursor until put down.
  bool pickUp();
  /// Puts the held block down at the cursor: false (still held) where it does not fit.
  bool putDown();
  /// Lets go of the held block where it was, and the cursor goes back to it.
  void cancel();
  /// The held block's index in the draft (dropped when the draft no longer has it as held).
  [[nodiscard]] std::optional<std::size_t> held() const;
  /// The held block as it would stand at the cursor, for drawing it there.
  [[nodiscard]] std::optional<DraftBlock> heldBlock() const;
  /// Whether the held block fits at the cursor.
  [[nodiscard]] bool canPutDown() const;

 private:
  DraftEditor& editor_;
  DraftCell cell_;
  std::size_t palette_ = 1;  // the normal sweet
  std::optional<std::size_t> held_;
  DraftBlock heldAs_;  // the held block as it stood when picked up
};

}  // namespace game
