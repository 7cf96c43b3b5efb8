/*
 * Edits a draft by copy and swap: a change is checked against the current draft, made on a copy
 * and handed to commit(), which keeps the old draft for undo. A refused change therefore leaves
 * nothing half done. The cursor works through a reference to the editor and keeps no blocks of its
 * own apart from a copy of the one picked up. Block indices are positions in the draft's list, so
 * they shift when an earlier block is removed.
 */
#include "game/editor/draft_editor.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace game {
namespace {

/// Half a block's collider, in cells.
float halfCells(BlockKind kind) {
  return blockKindInfo(kind).colliderSize / 2 / DraftGrid::kCellUnits;
}

bool validIndex(const LevelDraft& d, std::size_t i) { return i < d.blocks.size(); }

}  // namespace

// saved_ copies draft_ and not the parameter, which has been moved from by then; this relies on
// draft_ being declared before saved_.
DraftEditor::DraftEditor(LevelDraft draft) : draft_(std::move(draft)), saved_(draft_) {}

std::optional<std::size_t> DraftEditor::blockAt(int cellX, int cellY) const {
  std::optional<std::size_t> best;
  int bestDistance = 0;
  for (std::size_t i = 0; i < draft_.blocks.size(); ++i) {
    const DraftBlock& b = draft_.blocks[i];
    const int dx = std::abs(b.cellX - cellX), dy = std::abs(b.cellY - cellY);
    const float half = halfCells(b.kind);
    // A block covers a cell when both offsets lie within half its collider, edge included: with a
    // half of 1, a block at (4, 2) covers x 3 to 5 and y 1 to 3.
    if (static_cast<float>(dx) > half || static_cast<float>(dy) > half) continue;
    const int distance = dx * dx + dy * dy;
    // Squared distances are enough for comparing. The strict test keeps the earlier block in the
    // list when two are equally near.
    if (!best || distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}

bool DraftEditor::fits(const DraftBlock& block, std::optional<std::size_t> except) const {
  if (!DraftGrid::contains({block.cellX, block.cellY})) return false;
  // Motion is an offset from the standing cell, so the far end is the sum of the two. It is tested
  // against the field; the loop below compares standing cells.
  if (block.motion != BlockMotion::none &&
      !DraftGrid::contains({block.cellX + block.moveCellsX, block.cellY + block.moveCellsY}))
    return false;
  const float half = halfCells(block.kind);
  for (std::size_t i = 0; i < draft_.blocks.size(); ++i) {
    if (except && *except == i) continue;
    const DraftBlock& other = draft_.blocks[i];
    // Colliders may touch but not overlap: a catch could otherwise take two at once.
    const float reach = half + halfCells(other.kind) - 1e-3f;
    // Blocks overlap when they are closer than the reach on both axes. Two halves of 1 give a
    // reach of 1.999: 2 cells apart on one axis passes, 1 apart on both fails.
    if (static_cast<float>(std::abs(other.cellX - block.cellX)) < reach &&
        static_cast<float>(std::abs(other.cellY - block.cellY)) < reach)
      return false;
  }
  return true;
}

bool DraftEditor::commit(LevelDraft next) {
  if (next == draft_) return false;
  // The moved-from draft_ is not read again until it is refilled below.
  undo_.push_back(std::move(draft_));
  // Step 201 pushes out the oldest one.
  if (undo_.size() > kMostUndoSteps) undo_.erase(undo_.begin());
  // The undone drafts followed from a state that has now been edited differently, so they can't be
  // redone.
  redo_.clear();
  draft_ = std::move(next);
  return true;
}

bool DraftEditor::place(BlockKind kind, int cellX, int cellY) {
  if (draft_.blocks.size() >= kMostBlocks) return false;
  DraftBlock block;
  block.kind = kind;
  block.cellX = cellX;
  block.cellY = cellY;
  if (!fits(block)) return false;
  LevelDraft next = draft_;
  // A new block goes to the end of the list, so the indices of the others stay valid.
  next.blocks.push_back(block);
  return commit(std::move(next));
}

bool DraftEditor::move(std::size_t block, int cellX, int cellY) {
  if (!validIndex(draft_, block)) return false;
  DraftBlock moved = draft_.blocks[block];
  moved.cellX = cellX;
  moved.cellY = cellY;
  // The block's own index is excepted, or a move by one cell could collide with the place it is
  // leaving.
  if (!fits(moved, block)) return false;
  LevelDraft next = draft_;
  next.blocks[block] = moved;
  return commit(std::move(next));
}

bool DraftEditor::turn(std::size_t block, int steps) {
  if (!validIndex(draft_, block)) return false;
  LevelDraft next = draft_;
  int& degrees = next.blocks[block].turnDegrees;
  // The inner remainder can be negative, so 24 is added before the second one: 0 degrees with -1
  // step gives -1, then 23, which is 345 degrees.
  degrees = ((degrees / 15 + steps) % 24 + 24) % 24 * 15;
  return commit(std::move(next));
}

bool DraftEditor::remove(std::size_t block) {
  if (!validIndex(draft_, block)) return false;
  LevelDraft next = draft_;
  next.blocks.erase(next.blocks.begin() + static_cast<std::ptrdiff_t>(block));
  return commit(std::move(next));
}

bool DraftEditor::setTimer(std::size_t block, int seconds) {
  if (!validIndex(draft_, block) || draft_.blocks[block].kind != BlockKind::timerBomb) return false;
  if (seconds < kLeastTimerSeconds || seconds > kMostTimerSeconds) return false;
  LevelDraft next = draft_;
  next.blocks[block].timerSeconds = seconds;
  return commit(std::move(next));
}

bool DraftEditor::setMotion(std::size_t block, BlockMotion motion, int cellsX, int cellsY,
                            int delayTenths) {
  if (!validIndex(draft_, block)) return false;
  DraftBlock changed = draft_.blocks[block];
  changed.motion = motion;
  switch (motion) {
    case BlockMotion::none:
      // Leftover offsets are cleared because drafts are compared by value: unused numbers would
      // make two otherwise equal drafts differ.
      changed.moveCellsX = changed.moveCellsY = changed.delayTenths = 0;
      break;
    case BlockMotion::rail:
      changed.moveCellsX = kRailCells;
      changed.moveCellsY = changed.delayTenths = 0;
      break;
    case BlockMotion::slide:
      // The limit holds for each axis apart, so a diagonal slide may use it in full both ways.
      if (std::abs(cellsX) > kMostSlideCells || std::abs(cellsY) > kMostSlideCells) return false;
      if (cellsX == 0 && cellsY == 0) return false;
      if (delayTenths < 0 || delayTenths > kMostDelayTenths) return false;
      changed.moveCellsX = cellsX;
      changed.moveCellsY = cellsY;
      changed.delayTenths = delayTenths;
      break;
  }
  if (!fits(changed, block)) return false;
  LevelDraft next = draft_;
  next.blocks[block] = changed;
  return commit(std::move(next));
}

bool DraftEditor::setWorld(int world) {
  if (world < 1 || world > 3) return false;
  LevelDraft next = draft_;
  next.world = world;
  return commit(std::move(next));
}

bool DraftEditor::setSeconds(int seconds) {
  if (seconds < kLeastSeconds || seconds > kMostSeconds) return false;
  LevelDraft next = draft_;
  next.seconds = seconds;
  return commit(std::move(next));
}

bool DraftEditor::setTarget(int target) {
  // Two values stay free above the target for the stars. A target of 100 set over stars of 90 and
  // 95 lifts them to 101 and 102.
  if (target < kLeastTarget || target > kMostTarget - 2) return false;
  LevelDraft next = draft_;
  next.target = target;
  if (next.twoStars <= target) next.twoStars = target + 1;
  if (next.threeStars <= next.twoStars) next.threeStars = next.twoStars + 1;
  return commit(std::move(next));
}

bool DraftEditor::setStars(int two, int three) {
  if (two <= draft_.target || three <= two || three > kMostTarget) return false;
  LevelDraft next = draft_;
  next.twoStars = two;
  next.threeStars = three;
  return commit(std::move(next));
}

bool DraftEditor::setTitle(std::string title) {
  LevelDraft next = draft_;
  // Goes through draftTitle() before commit() compares, so a title that comes out the same makes
  // no step.
  next.title = draftTitle(title);
  return commit(std::move(next));
}

bool DraftEditor::undo() {
  if (undo_.empty()) return false;
  // saved_ is left alone, so undoing back to the saved content makes changedSinceSave() false
  // again.
  redo_.push_back(std::move(draft_));
  draft_ = std::move(undo_.back());
  undo_.pop_back();
  return true;
}

bool DraftEditor::redo() {
  if (redo_.empty()) return false;
  // No cap is needed here: undo() and redo() move steps between the two lists, so their sum stays
  // within what commit() allowed.
  undo_.push_back(std::move(draft_));
  draft_ = std::move(redo_.back());
  redo_.pop_back();
  return true;
}

// --- the cursor ---

bool DraftCursor::step(int dx, int dy) {
  // The sum is clamped on each axis apart, so a diagonal step against an edge slides along it and
  // still counts as a move.
  const DraftCell next =
      DraftGrid::clamp({cell_.x + std::clamp(dx, -1, 1), cell_.y + std::clamp(dy, -1, 1)});
  if (next == cell_) return false;
  cell_ = next;
  return true;
}

void DraftCursor::moveTo(DraftCell cell) { cell_ = DraftGrid::clamp(cell); }

void DraftCursor::choose(BlockKind kind) {
  const auto at = std::find(kPalette.begin(), kPalette.end(), kind);
  // A kind that is not in the palette leaves the choice as it was.
  if (at != kPalette.end()) palette_ = static_cast<std::size_t>(at - kPalette.begin());
}

void DraftCursor::nextKind(int steps) {
  const auto n = static_cast<int>(kPalette.size());
  // Wraps both ways: from entry 0 of 8, a step of -1 gives -1, then 7.
  palette_ = static_cast<std::size_t>(((static_cast<int>(palette_) + steps) % n + n) % n);
}

std::optional<std::size_t> DraftCursor::under() const {
  if (held()) return std::nullopt;
  return editor_.blockAt(cell_.x, cell_.y);
}

bool DraftCursor::place() {
  if (held()) return false;
  return editor_.place(chosen(), cell_.x, cell_.y);
}

bool DraftCursor::removeUnder() {
  const auto block = under();
  return block && editor_.remove(*block);
}

bool DraftCursor::pickUp() {
  const auto block = under();
  if (!block) return false;
  held_ = block;
  // The block stays in the draft while held. This copy is what held() compares it with and where
  // cancel() sends the cursor.
  heldAs_ = editor_.draft().blocks[*block];
  return true;
}

std::optional<std::size_t> DraftCursor::held() const {
  // An undo or a change by pointer since the pick-up may have moved or changed it: then it is
  // no longer held.
  if (!held_) return std::nullopt;
  const auto& blocks = editor_.draft().blocks;
  // held_ itself stays set on a mismatch, so a redo that restores the block makes it held again,
  // unless the pick-up was cleared or replaced meanwhile.
  if (*held_ >= blocks.size() || !(blocks[*held_] == heldAs_)) return std::nullopt;
  return held_;
}

std::optional<DraftBlock> DraftCursor::heldBlock() const {
  if (!held()) return std::nullopt;
  DraftBlock block = heldAs_;
  block.cellX = cell_.x;
  block.cellY = cell_.y;
  return block;
}

bool DraftCursor::canPutDown() const {
  const auto block = heldBlock();
  // held_ is the exception, so the block does not collide with itself where it still stands in the
  // draft.
  return block && editor_.fits(*block, held_);
}

bool DraftCursor::putDown() {
  const auto index = held();
  if (!index) {
    // A stale pick-up is forgotten here, so a later redo can't revive it.
    held_.reset();
    return false;
  }
  if (!canPutDown()) return false;
  // canPutDown() needs held_, so it is cleared after that check; the move uses the index copied
  // above.
  held_.reset();
  (void)editor_.move(*index, cell_.x, cell_.y);  // no step when put back where it was
  return true;
}

void DraftCursor::cancel() {
  // The pick-up did not touch the draft, so going back is a matter of the cursor alone. With a
  // stale pick-up the cursor stays where it is.
  if (const auto index = held()) cell_ = {heldAs_.cellX, heldAs_.cellY};
  held_.reset();
}

}  // namespace game
