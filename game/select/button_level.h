#pragma once

#include <memory>

#include "engine/core/component.h"

namespace engine {
class AudioClip;
class Texture;
}  // namespace engine

namespace game {

struct LevelCell;

/// A level button of the select grid: shows its number and a lock, and starts its level when
/// its object gets the click message (a tap, a click, or "Submit" on the grid). A locked one
/// opens nothing; it answers with a short shake and LockedSound, so the press is not lost.
/// While its page is watching (LevelsButtons::ToggleWatch) a press plays the level's best kept
/// run instead, and a level without one presses nothing.
class ButtonLevel final : public engine::Behaviour {
 public:
  ButtonLevel();

  /// The pictures of an earned and a not earned star on the direct child "Stars".
  std::shared_ptr<const engine::Texture> Star, StarOff;
  /// Played when the button is pressed while locked; none: the shake alone.
  std::shared_ptr<const engine::AudioClip> LockedSound;

  /// How far a locked button swings either way, in widget units, and for how long.
  static constexpr float kShakeUnits = 10;
  static constexpr float kShakeSeconds = 0.35f;
  /// How far the level's number moves up, in widget units, over the tag of its best points.
  static constexpr float kNumberRaise = 12;

  /// Shows the direct child "Lock" while locked.
  void SetLock(bool isLock);
  /// Writes the level's label (LevelGrid::label) on the label of the direct child "Label".
  void SetLevel(int level);
  /// Lights `stars` of the Panels under the direct child "Stars" and dims the rest; a locked
  /// button shows none. Call it after SetLock.
  void SetStars(int stars);
  /// Shows a cell of the level grid: its level, its lock and its stars, and the direct child
  /// "Assisted" when those stars were earned with an assist, and the direct child "Best" (its
  /// child "Word" a label) with the points of the level's best run when it was finished.
  void show(const LevelCell& cell);
  /// Shows the direct child "Watch", the badge of a level whose best run a press plays.
  void showWatch(bool shown);

  /// The level number, which is also the level's scene index.
  [[nodiscard]] int levelNumber() const { return level; }
  [[nodiscard]] bool locked() const { return isLock; }

 private:
  void OnClick();

  int level = 0;
  bool isLock = false;
};

}  // namespace game
