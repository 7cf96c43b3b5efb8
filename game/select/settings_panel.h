#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/screens/settings_model.h"

namespace engine {
class Button;
class Label;
}  // namespace engine

namespace game {

/// The panel menu's "Settings" panel: its buttons call these methods by name, each the action
/// of a SettingsModel row (a volume a tenth down or up, a switch flipped, the language before
/// or after), in effect and stored at once; every frame the labels and switches show the
/// model's texts for the values in effect, in the language in effect.
class SettingsPanel final : public engine::Behaviour {
 public:
  engine::Ref<engine::Label> EffectsValue;
  engine::Ref<engine::Label> MusicValue;
  /// The switches say their name and state in one: "Fullscreen: On".
  engine::Ref<engine::Button> FullscreenButton;
  engine::Ref<engine::Button> ReduceMotionButton;
  /// The way to the "Controls" panel, named as the settings' link row.
  engine::Ref<engine::Button> ControlsButton;
  /// The way to the "Play it your way" panels, named as the settings' link row.
  engine::Ref<engine::Button> PlayOptionsButton;
  engine::Ref<engine::Label> LanguageValue;

  void EffectsDown() { step(Setting::effects, -1); }
  void EffectsUp() { step(Setting::effects, 1); }
  void MusicDown() { step(Setting::music, -1); }
  void MusicUp() { step(Setting::music, 1); }
  void ToggleFullscreen() { toggle(Setting::fullscreen); }
  void ToggleReduceMotion() { toggle(Setting::reduceMotion); }
  void LanguagePrev() { step(Setting::language, -1); }
  void LanguageNext() { step(Setting::language, 1); }

  void update() override;

 private:
  void step(Setting s, int steps);
  void toggle(Setting s);
};

}  // namespace game
