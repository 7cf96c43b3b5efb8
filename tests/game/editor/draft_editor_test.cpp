// The editor's rules: blocks on the field and apart, the block limit, values kept in range,
// every change one step back and forward; the cursor and palette that keys and pads use.
#include "game/editor/draft_editor.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using game::BlockKind;
using game::BlockMotion;
using game::DraftCell;
using game::DraftCursor;
using game::DraftEditor;
using game::DraftGrid;

TEST(DraftEditor, BlocksStayOnTheFieldAndApart) {
  DraftEditor e;
  ASSERT_TRUE(e.place(BlockKind::sweet, 0, 0));
  ASSERT_TRUE(e.place(BlockKind::largeSweet, 10, 0));
  const struct {
    BlockKind kind;
    int x, y;
    bool placed;
    const char* why;
  } cases[] = {
      {BlockKind::sweet, 0, 0, false, "the cell is taken"},
      {BlockKind::sweet, 1, 1, false, "overlaps the sweet"},
      {BlockKind::sweet, 2, 0, true, "touches the sweet: colliders one unit apart"},
      {BlockKind::smallSweet, 0, -2, true, "a small sweet touches at less"},
      {BlockKind::sweet, 8, 0, false, "a large sweet reaches further"},
      {BlockKind::sweet, 7, 3, true, "clear of the large sweet's corner"},
      {BlockKind::clock, DraftGrid::kMostX, DraftGrid::kMostY, true, "the field's corner"},
      {BlockKind::clock, DraftGrid::kMostX + 1, 0, false, "off the field's right"},
      {BlockKind::clock, 0, DraftGrid::kMostY + 1, false, "under the cannon"},
      {BlockKind::clock, 0, DraftGrid::kLeastY - 1, false, "below the screen"},
  };
  for (const auto& c : cases) {
    const std::size_t before = e.draft().blocks.size();
    EXPECT_EQ(e.place(c.kind, c.x, c.y), c.placed) << c.why;
    EXPECT_EQ(e.draft().blocks.size(), before + (c.placed ? 1 : 0)) << c.why;
  }
  // Moving follows the same rules, and a block may move onto cells it covers itself.
  EXPECT_FALSE(e.move(0, 9, 0));
  EXPECT_TRUE(e.move(0, 0, 1));
  EXPECT_FALSE(e.move(0, 40, 0));
  EXPECT_FALSE(e.move(99, 0, 0));
}

TEST(DraftEditor, BlockAtFindsTheBlockCoveringACell) {
  DraftEditor e;
  ASSERT_TRUE(e.place(BlockKind::largeSweet, 0, 0));
  ASSERT_TRUE(e.place(BlockKind::smallSweet, 4, 0));
  EXPECT_EQ(e.blockAt(0, 0), 0u);
  EXPECT_EQ(e.blockAt(1, -1), 0u);  // a large sweet covers the cells around its centre
  EXPECT_EQ(e.blockAt(4, 0), 1u);
  EXPECT_EQ(e.blockAt(5, 0), std::nullopt);  // a small one only its own
  EXPECT_EQ(e.blockAt(2, 0), std::nullopt);
}

TEST(DraftEditor, TheBlockLimitHolds) {
  DraftEditor e;
  int placed = 0;
  for (int y = DraftGrid::kLeastY; y <= DraftGrid::kMostY; y += 2)
    for (int x = DraftGrid::kLeastX; x <= DraftGrid::kMostX; x += 2)
      if (e.place(BlockKind::sweet, x, y)) ++placed;
  EXPECT_EQ(placed, static_cast<int>(game::kMostBlocks));
  EXPECT_EQ(e.draft().blocks.size(), game::kMostBlocks);
  ASSERT_TRUE(e.remove(0));
  EXPECT_TRUE(e.place(BlockKind::sweet, DraftGrid::kLeastX, DraftGrid::kLeastY));
}

TEST(DraftEditor, UndoAndRedoGoStepByStep) {
  DraftEditor e;
  EXPECT_FALSE(e.canUndo());
  EXPECT_FALSE(e.undo());
  ASSERT_TRUE(e.place(BlockKind::sweet, 0, 0));
  ASSERT_TRUE(e.place(BlockKind::bomb, 6, 0));
  ASSERT_TRUE(e.move(0, -4, 2));
  EXPECT_FALSE(e.move(0, -4, 2));  // no change, no step
  EXPECT_FALSE(e.setWorld(1));     // already so
  ASSERT_TRUE(e.setWorld(2));
  const game::LevelDraft last = e.draft();

  ASSERT_TRUE(e.undo());
  EXPECT_EQ(e.draft().world, 1);
  ASSERT_TRUE(e.undo());
  EXPECT_EQ(e.draft().blocks[0].cellX, 0);
  ASSERT_TRUE(e.undo());
  EXPECT_EQ(e.draft().blocks.size(), 1u);
  ASSERT_TRUE(e.undo());
  EXPECT_TRUE(e.draft().blocks.empty());
  EXPECT_FALSE(e.undo());
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(e.redo());
  EXPECT_EQ(e.draft(), last);
  EXPECT_FALSE(e.redo());

  // A new change after an undo drops what could have been redone.
  ASSERT_TRUE(e.undo());
  ASSERT_TRUE(e.undo());
  ASSERT_TRUE(e.setSeconds(90));
  EXPECT_FALSE(e.canRedo());
  ASSERT_TRUE(e.undo());
  EXPECT_EQ(e.draft().blocks[0].cellX, 0);  // back before the move, the move gone for good
}

TEST(DraftEditor, AtMostTwoHundredStepsAreKept) {
  DraftEditor e;
  for (int i = 0; i < 250; ++i) ASSERT_TRUE(e.setSeconds(i % 2 ? 20 : 30));
  int undone = 0;
  while (e.undo()) ++undone;
  EXPECT_EQ(undone, static_cast<int>(DraftEditor::kMostUndoSteps));
  EXPECT_EQ(e.draft().seconds, 20);  // as the 50th change left it: the first fifty are gone
}

TEST(DraftEditor, ValuesStayInRange) {
  DraftEditor e;
  ASSERT_TRUE(e.place(BlockKind::timerBomb, 0, 0));
  ASSERT_TRUE(e.place(BlockKind::sweet, 8, 0));
  EXPECT_FALSE(e.setTimer(0, game::kLeastTimerSeconds - 1));
  EXPECT_FALSE(e.setTimer(0, game::kMostTimerSeconds + 1));
  EXPECT_TRUE(e.setTimer(0, game::kMostTimerSeconds));
  EXPECT_FALSE(e.setTimer(1, 20));  // a sweet has no fuse

  EXPECT_TRUE(e.turn(1, -1));
  EXPECT_EQ(e.draft().blocks[1].turnDegrees, 345);
  EXPECT_TRUE(e.turn(1, 25));
  EXPECT_EQ(e.draft().blocks[1].turnDegrees, 0);  // 345 and 25 steps: round the circle
  EXPECT_FALSE(e.turn(1, 24));                    // round the circle: no change

  EXPECT_FALSE(e.setSeconds(game::kLeastSeconds - 1));
  EXPECT_FALSE(e.setSeconds(game::kMostSeconds + 1));
  EXPECT_FALSE(e.setWorld(0));
  EXPECT_FALSE(e.setWorld(4));
  EXPECT_FALSE(e.setStars(40, 80));  // two stars not above the target (50)
  EXPECT_FALSE(e.setStars(70, 70));
  EXPECT_TRUE(e.setStars(55, 56));
  // The stars go up with the target, as one step.
  ASSERT_TRUE(e.setTarget(100));
  EXPECT_GT(e.draft().twoStars, 100);
  EXPECT_GT(e.draft().threeStars, e.draft().twoStars);
  ASSERT_TRUE(e.undo());
  EXPECT_EQ(e.draft().target, 50);
  EXPECT_EQ(e.draft().twoStars, 55);

  EXPECT_TRUE(e.setTitle(std::string(40, 'a')));
  EXPECT_EQ(e.draft().title.size(), game::kMostTitleChars);
  EXPECT_TRUE(e.setTitle("Zuckerwürfel für Genießerinnen und Genießer"));
  EXPECT_EQ(e.draft().title, "Zuckerwürfel für Genießerinnen u");  // 32 characters, not bytes
  EXPECT_TRUE(e.setTitle("Two\nlines\x1b[2J\t"));
  EXPECT_EQ(e.draft().title, "Twolines[2J");  // shown on one line, nothing for a terminal
}

TEST(DraftEditor, MotionsKeepTheirWayOnTheField) {
  DraftEditor e;
  ASSERT_TRUE(e.place(BlockKind::sweet, 18, 0));
  EXPECT_FALSE(e.setMotion(0, BlockMotion::rail, 0, 0, 0));  // its rail would run off the field
  EXPECT_FALSE(e.setMotion(0, BlockMotion::slide, 6, 0, 0));
  EXPECT_FALSE(e.setMotion(0, BlockMotion::slide, 0, 0, 5));  // a slide that goes nowhere
  EXPECT_FALSE(e.setMotion(0, BlockMotion::slide, -4, 0, game::kMostDelayTenths + 1));
  EXPECT_TRUE(e.setMotion(0, BlockMotion::slide, -4, 2, 5));
  EXPECT_FALSE(e.move(0, -20, 0));  // its slide's far end would leave the field

  ASSERT_TRUE(e.move(0, 0, 0));
  ASSERT_TRUE(e.setMotion(0, BlockMotion::rail, 3, 3, 9));
  const game::DraftBlock& b = e.draft().blocks[0];
  EXPECT_EQ(b.moveCellsX, game::kRailCells);  // rails run the game's one length
  EXPECT_EQ(b.moveCellsY, 0);
  EXPECT_EQ(b.delayTenths, 0);
  ASSERT_TRUE(e.setMotion(0, BlockMotion::none, 3, 3, 9));
  EXPECT_EQ(e.draft().blocks[0], game::DraftBlock{});
}

TEST(DraftEditor, ChangedSinceSaveComparesWithTheSavedDraft) {
  DraftEditor e;
  EXPECT_FALSE(e.changedSinceSave());
  ASSERT_TRUE(e.place(BlockKind::sweet, 0, 0));
  EXPECT_TRUE(e.changedSinceSave());
  e.markSaved();
  EXPECT_FALSE(e.changedSinceSave());
  ASSERT_TRUE(e.undo());
  EXPECT_TRUE(e.changedSinceSave());
  ASSERT_TRUE(e.redo());
  EXPECT_FALSE(e.changedSinceSave());
}

TEST(DraftCursor, StepsOverTheFieldAndPlacesThePalettesKind) {
  DraftEditor e;
  DraftCursor cursor(e);
  EXPECT_EQ(cursor.cell(), (DraftCell{0, 0}));
  EXPECT_EQ(cursor.chosen(), BlockKind::sweet);
  cursor.moveTo({DraftGrid::kMostX, DraftGrid::kMostY});
  EXPECT_FALSE(cursor.step(1, 0));  // at the edge
  EXPECT_FALSE(cursor.step(0, 1));
  EXPECT_TRUE(cursor.step(5, -5));  // one cell at most
  EXPECT_EQ(cursor.cell(), (DraftCell{DraftGrid::kMostX, DraftGrid::kMostY - 1}));
  cursor.moveTo({-100, 100});
  EXPECT_EQ(cursor.cell(), (DraftCell{DraftGrid::kLeastX, DraftGrid::kMostY}));

  cursor.nextKind(-2);  // round from the first to the last
  EXPECT_EQ(cursor.chosen(), BlockKind::timerBomb);
  cursor.nextKind(1);
  EXPECT_EQ(cursor.chosen(), BlockKind::smallSweet);
  cursor.choose(BlockKind::sour);
  EXPECT_EQ(cursor.paletteIndex(), 5u);
  ASSERT_TRUE(cursor.place());
  EXPECT_EQ(e.draft().blocks[0].kind, BlockKind::sour);
  EXPECT_FALSE(cursor.place());  // taken
  EXPECT_EQ(cursor.under(), 0u);
  ASSERT_TRUE(cursor.removeUnder());
  EXPECT_TRUE(e.draft().blocks.empty());
}

TEST(DraftCursor, CarriesABlockAndPutsItDownAsOneMove) {
  DraftEditor e;
  ASSERT_TRUE(e.place(BlockKind::clock, 0, 0));
  ASSERT_TRUE(e.place(BlockKind::sweet, 4, 0));
  DraftCursor cursor(e);
  EXPECT_FALSE(cursor.canPutDown());
  ASSERT_TRUE(cursor.pickUp());
  EXPECT_EQ(cursor.held(), 0u);
  EXPECT_EQ(cursor.under(), std::nullopt);
  EXPECT_FALSE(cursor.place());  // hands full
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(cursor.step(1, 0));
  // Over the other block: it goes with the cursor but cannot be put down there.
  EXPECT_EQ(cursor.heldBlock()->cellX, 4);
  EXPECT_FALSE(cursor.canPutDown());
  EXPECT_FALSE(cursor.putDown());
  EXPECT_EQ(cursor.held(), 0u);
  EXPECT_EQ(e.draft().blocks[0].cellX, 0);  // the draft changes only when it is put down
  ASSERT_TRUE(cursor.step(0, 1));
  ASSERT_TRUE(cursor.step(0, 1));
  ASSERT_TRUE(cursor.putDown());
  EXPECT_EQ(cursor.held(), std::nullopt);
  EXPECT_EQ(e.draft().blocks[0].cellX, 4);
  EXPECT_EQ(e.draft().blocks[0].cellY, 2);
  ASSERT_TRUE(e.undo());  // the whole carry is one step
  EXPECT_EQ(e.draft().blocks[0].cellX, 0);
  EXPECT_EQ(e.draft().blocks[0].cellY, 0);

  // Let go: the block stays where it was. An undo while held drops the hold.
  cursor.moveTo({0, 0});
  ASSERT_TRUE(cursor.pickUp());
  ASSERT_TRUE(cursor.step(-1, 0));
  cursor.cancel();
  EXPECT_EQ(cursor.held(), std::nullopt);
  EXPECT_EQ(e.draft().blocks[0].cellX, 0);
  ASSERT_TRUE(cursor.pickUp());
  ASSERT_TRUE(e.undo());  // takes the sweet away: the clock, as it was, is still held
  EXPECT_EQ(cursor.held(), 0u);
  ASSERT_TRUE(e.undo());  // the clock is gone
  EXPECT_EQ(cursor.held(), std::nullopt);
  EXPECT_FALSE(cursor.putDown());
}

}  // namespace
