#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/gui/style.h"

namespace engine {
class Texture;
}

namespace game {

/// The looks of a result screen (score, target and best-score texts, stars, buttons), authored
/// on level scenes. Nothing draws them: the win and loss panels show the outcome.
class ShowResult final : public engine::Behaviour {
 public:
  engine::GuiStyle textScoreZ0, textScoreZ1, textScoreSmallZ0, textScoreSmallZ1;
  std::shared_ptr<const engine::Texture> blackTexture, Star, StarOff;
  engine::GuiStyle ButtonStyleNextLevel, ButtonStyleRptLevel, ButtonStyleFB;

 private:
  [[maybe_unused]] bool timeOver = false;
  [[maybe_unused]] engine::Rect position{};
  [[maybe_unused]] int nextLevelInt = 0;
  std::string nextLevel, scoreString1, scoreTargetString1, bestScoreString1;
};

}  // namespace game
