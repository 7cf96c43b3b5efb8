#pragma once

#include <memory>

#include "engine/core/component.h"

namespace engine {
class Texture;
}

namespace game {

/// A level button of the select grid: shows its number and a lock, and starts its level when
/// its object gets the click message (a tap, a click, or "Submit" on the grid).
class ButtonLevel final : public engine::Behaviour {
 public:
  ButtonLevel();

  /// The pictures of an earned and a not earned star on the direct child "Stars".
  std::shared_ptr<const engine::Texture> Star, StarOff;

  /// Shows the direct child "Lock" while locked.
  void SetLock(bool isLock);
  /// Writes the number on the label of the direct child "Label".
  void SetLevel(int level);
  /// Lights `stars` of the Panels under the direct child "Stars" and dims the rest; a locked
  /// button shows none. Call it after SetLock.
  void SetStars(int stars);

  /// The level number, which is also the level's scene index.
  [[nodiscard]] int levelNumber() const { return level; }
  [[nodiscard]] bool locked() const { return isLock; }

 private:
  void OnClick();

  int level = 0;
  bool isLock = false;
};

}  // namespace game
