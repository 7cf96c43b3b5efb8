#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class Button;
class Label;
class Strings;
}  // namespace engine

namespace game {

/// The panel menu's "Settings" panel: its buttons call these methods by name (a volume a tenth
/// down or up, a switch flipped, the language before or after), each change goes through
/// Settings::Change at once, and every frame the labels and switches show the values in effect
/// in the language in effect.
class SettingsPanel final : public engine::Behaviour {
 public:
  engine::Ref<engine::Label> EffectsValue;
  engine::Ref<engine::Label> MusicValue;
  engine::Ref<engine::Button> FullscreenButton;
  engine::Ref<engine::Button> ReduceMotionButton;
  /// The way to the "Controls" panel; its word comes from the controls' table of words.
  engine::Ref<engine::Button> ControlsButton;
  engine::Ref<engine::Label> LanguageValue;

  void EffectsDown() { stepEffects(-1); }
  void EffectsUp() { stepEffects(1); }
  void MusicDown() { stepMusic(-1); }
  void MusicUp() { stepMusic(1); }
  void ToggleFullscreen();
  void ToggleReduceMotion();
  void LanguagePrev() { stepLanguage(-1); }
  void LanguageNext() { stepLanguage(1); }

  void update() override;

  /// What a switch's button says in `words`: the words of the key `name`, and "On" or "Off".
  [[nodiscard]] static std::string switchText(const engine::Strings& words, const char* name,
                                              bool on);

 private:
  void stepLanguage(int steps);
  void stepEffects(int steps);
  void stepMusic(int steps);
};

}  // namespace game
