#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/gui/style.h"
#include "game/overlay/auto_resize.h"

namespace game {

/// "Pause" in the middle of the screen while the level is paused, where the countdown's numerals
/// stand. Follows GuiPauseButton::IsPause one frame late.
class GuiPauseText final : public engine::Behaviour {
 public:
  /// Front layer of the text.
  engine::GuiStyle StyleStartCounterZ1;
  /// Back layer of the text.
  engine::GuiStyle StyleStartCounterZ0;

  static void AutoResize(int screenWidth, int screenHeight);

  void start() override;
  void update() override;
  void onGui() override;

  [[nodiscard]] bool showing() const { return showPauseText; }

 private:
  bool showPauseText = false;
  ScreenResolution resolutions;
  engine::Rect position;
  std::string pauseText = "Pause";
};

}  // namespace game
