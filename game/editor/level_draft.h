#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace game {

/// The kinds a player can place. Sweets come in three sizes (small: light and quick to pull,
/// few points; normal; large: heavy, many points).
enum class BlockKind { smallSweet, sweet, largeSweet, clock, gift, sour, bomb, timerBomb };
/// How a block moves: it stays, slides to an offset and back (the shipped levels' "RunMove"
/// with "pos" and "Delay"), or rides a rail between two path points (MoveLoop + PathPoint).
enum class BlockMotion { none, slide, rail };

/// The most blocks a draft holds.
inline constexpr std::size_t kMostBlocks = 120;
/// A timer bomb counts from the moment its level opens, the loading screen and the countdown
/// (about nine seconds) included, so a shorter fuse would burst before play starts.
inline constexpr int kLeastTimerSeconds = 15;
inline constexpr int kMostTimerSeconds = 60;
/// The far path point of a rail, in cells right of the block: the game's rails all ride
/// MoveLoop::kDistance (5 units) along x and back.
inline constexpr int kRailCells = 10;
/// A slide's offset, in cells along each axis, and its pause at each end, in tenths of a second.
inline constexpr int kMostSlideCells = 16;
inline constexpr int kMostDelayTenths = 50;
/// The clock, the title and the targets a draft may have.
inline constexpr int kLeastSeconds = 10;
inline constexpr int kMostSeconds = 300;
inline constexpr std::size_t kMostTitleChars = 32;
inline constexpr int kLeastTarget = 5;
inline constexpr int kMostTarget = 99999;

struct DraftBlock {
  BlockKind kind = BlockKind::sweet;
  int cellX = 0, cellY = 0;  ///< on the grid (see DraftGrid), the block's centre
  int turnDegrees = 0;       ///< 0..345 in steps of 15
  int timerSeconds = 30;     ///< a timer bomb's delay (kLeastTimerSeconds..kMostTimerSeconds)
  BlockMotion motion = BlockMotion::none;
  int moveCellsX = 0,
      moveCellsY = 0;   ///< slide: the offset; rail: the far path point, from the block
  int delayTenths = 0;  ///< slide: the pause at each end
  friend bool operator==(const DraftBlock&, const DraftBlock&) = default;
};

struct LevelDraft {
  std::string title;  ///< the player's name for it (at most 32 characters)
  int world = 1;      ///< 1..3: its backdrop and music (include/worldN)
  int seconds = 40;   ///< the clock (10..300)
  int target = 50;    ///< points to win
  int twoStars = 60, threeStars = 70;
  std::vector<DraftBlock> blocks;  ///< at most kMostBlocks (120)
  friend bool operator==(const LevelDraft&, const LevelDraft&) = default;
};

/// What a kind of block is, as the game plays it: what it pays and how big it is.
struct BlockKindInfo {
  int points = 0;     ///< added on a catch (a sour blob's is negative)
  int seconds = 0;    ///< added to the clock on a catch
  float weights = 3;  ///< the cannon pulls it at Weights x 1.5 units a second
  float spriteSize = 1.1f;
  float colliderSize = 1;
};
[[nodiscard]] BlockKindInfo blockKindInfo(BlockKind kind);

/// A cell of the grid.
struct DraftCell {
  int x = 0, y = 0;
  friend bool operator==(const DraftCell&, const DraftCell&) = default;
};

/// The field's grid: cells of half a world unit, snapping a world point to the nearest cell,
/// and the field's extent in cells (where blocks may go: on screen at 16:9, clear of the
/// cannon and the score line). Cell (0, 0) is the world's origin.
struct DraftGrid {
  static constexpr float kCellUnits = 0.5f;
  static constexpr int kLeastX = -22, kMostX = 22;  ///< -11 .. 11 units
  static constexpr int kLeastY = -12, kMostY = 6;   ///< -6 .. 3 units
  [[nodiscard]] static engine::Vec2 cellToWorld(int x, int y);
  /// The nearest cell, on the field or not.
  [[nodiscard]] static DraftCell worldToCell(engine::Vec2 point);
  [[nodiscard]] static bool contains(DraftCell cell);
  /// The nearest cell on the field.
  [[nodiscard]] static DraftCell clamp(DraftCell cell);
};

/// A scene text the editor cannot open: the message names the label (the file) and the place.
class DraftError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// The scene file text of a draft, in the shipped levels' form (include/level_common and
/// include/worldN, overrides of the cannon's LevelTime/LevelMinScore and the outcome's stars,
/// the blocks listed as the shipped levels and the daily generator spell them), and back.
[[nodiscard]] std::string draftSceneText(const LevelDraft& draft);
/// Throws a DraftError naming `label` and the place when the text is not a level the editor can
/// open. It reads the scene's own fields only (the file format has no room for more: the loader
/// refuses unknown keys): the world from the include, clock, target and stars from the
/// overrides, each block's kind from its Cube's "Candy", tag and sprite size, its timer, turn
/// and motion from its fields, the title from the scene's "comment". What draftSceneText writes
/// reads back equal. A block of a shipped level that pays other than its kind (a 15-point sweet)
/// opens as that kind, with the kind's own values.
[[nodiscard]] LevelDraft draftFromSceneText(std::string_view text, const std::string& label);
/// What all sweets of the draft pay together (for the proposed target).
[[nodiscard]] int draftSweetPoints(const LevelDraft& draft);
/// A title as a draft keeps it: control characters left out (it is shown on one line), cut to
/// kMostTitleChars characters (not bytes).
[[nodiscard]] std::string draftTitle(std::string_view text);

}  // namespace game
