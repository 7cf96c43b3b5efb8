/*
 * Changes one setting per click and rewrites the panel's texts every frame. A new SettingsModel is
 * built each time, so a value changed elsewhere also shows here by the next frame.
 */
#include "game/select/settings_panel.h"

#include "engine/widgets/button.h"
#include "engine/widgets/label.h"

namespace game {

// The change is made on a temporary model, so apply() must come last.
void SettingsPanel::step(Setting s, int steps) {
  SettingsModel model(engine());
  model.step(s, steps);
  model.apply();
}

void SettingsPanel::toggle(Setting s) {
  SettingsModel model(engine());
  model.toggle(s);
  model.apply();
}

// Names are rewritten along with values, so a language change reaches the buttons too.
void SettingsPanel::update() {
  const SettingsModel model(engine());
  if (auto* l = EffectsValue.get()) l->setText(model.value(Setting::effects));
  if (auto* l = MusicValue.get()) l->setText(model.value(Setting::music));
  if (auto* b = FullscreenButton.get()) b->text = model.nameAndValue(Setting::fullscreen);
  if (auto* b = ReduceMotionButton.get()) b->text = model.nameAndValue(Setting::reduceMotion);
  if (auto* l = LanguageValue.get()) l->setText(model.value(Setting::language));
  if (auto* b = ControlsButton.get()) b->text = model.name(Setting::controls);
  if (auto* b = PlayOptionsButton.get()) b->text = model.name(Setting::playOptions);
}

}  // namespace game
