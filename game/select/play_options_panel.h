#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/screens/play_options_model.h"

namespace engine {
class Button;
class Label;
}  // namespace engine

namespace game {

/// A page of the panel menu's "Play it your way": its buttons call these methods by name, each
/// the action of a PlayOptionsModel row (a value a step down or up, a choice before or after,
/// a toggle flipped), in effect and stored at once; every frame the labels and toggles show
/// the model's texts for the values in effect, in the language in effect. Each page sets the
/// fields of its own rows; the others stay unset.
class PlayOptionsPanel final : public engine::Behaviour {
 public:
  engine::Ref<engine::Label> SwitchValue;
  engine::Ref<engine::Label> ScanValue;
  engine::Ref<engine::Label> CoolDownValue;
  engine::Ref<engine::Label> FireOnValue;
  engine::Ref<engine::Label> GameSpeedValue;
  engine::Ref<engine::Label> ClockValue;
  engine::Ref<engine::Label> TextSizeValue;
  /// The toggles say their state: "On", "Off".
  engine::Ref<engine::Button> AimLineButton;
  engine::Ref<engine::Button> GhostBeamButton;
  engine::Ref<engine::Button> CaptionsButton;
  engine::Ref<engine::Button> HighContrastButton;
  engine::Ref<engine::Button> LimitFlashesButton;
  /// The page this panel shows (0 or 1), its heading ("Switch and timing  1/2") and the way
  /// to the other page, named after it.
  int Page = 0;
  engine::Ref<engine::Label> PageHeading;
  engine::Ref<engine::Button> TurnButton;

  void SwitchPrev() { step(PlayOption::switchMode, -1); }
  void SwitchNext() { step(PlayOption::switchMode, 1); }
  void ScanDown() { step(PlayOption::scanPace, -1); }
  void ScanUp() { step(PlayOption::scanPace, 1); }
  void CoolDownDown() { step(PlayOption::coolDown, -1); }
  void CoolDownUp() { step(PlayOption::coolDown, 1); }
  void FireOnPrev() { step(PlayOption::fireOn, -1); }
  void FireOnNext() { step(PlayOption::fireOn, 1); }
  void GameSpeedPrev() { step(PlayOption::gameSpeed, -1); }
  void GameSpeedNext() { step(PlayOption::gameSpeed, 1); }
  void ClockPrev() { step(PlayOption::clock, -1); }
  void ClockNext() { step(PlayOption::clock, 1); }
  void ToggleAimLine() { toggle(PlayOption::aimLine); }
  void ToggleGhostBeam() { toggle(PlayOption::ghostBeam); }
  void ToggleCaptions() { toggle(PlayOption::captions); }
  void ToggleHighContrast() { toggle(PlayOption::highContrast); }
  void ToggleLimitFlashes() { toggle(PlayOption::limitFlashes); }
  void TextSizeDown() { step(PlayOption::textSize, -1); }
  void TextSizeUp() { step(PlayOption::textSize, 1); }

  void update() override;

 private:
  void step(PlayOption o, int steps);
  void toggle(PlayOption o);
};

}  // namespace game
