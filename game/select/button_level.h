#pragma once

#include "engine/core/component.h"

namespace game {

/// A level button of the select grid: shows its number and a lock, and starts its level when
/// its object gets the click message (a tap, a click, or "Submit" on the grid).
class ButtonLevel final : public engine::Behaviour {
 public:
  ButtonLevel();

  /// Shows the direct child "Lock" while locked.
  void SetLock(bool isLock);
  /// Writes the number on the label of the direct child "Label".
  void SetLevel(int level);

  /// The level number, which is also the level's scene index.
  [[nodiscard]] int levelNumber() const { return level; }
  [[nodiscard]] bool locked() const { return isLock; }

 private:
  void OnClick();

  int level = 0;
  bool isLock = false;
};

}  // namespace game
