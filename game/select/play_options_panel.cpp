/*
 * Turns button clicks into changes of one play option and keeps the page's texts current. Each
 * action and each frame builds its own PlayOptionsModel from the engine, so the panel holds no
 * option values itself.
 */
#include "game/select/play_options_panel.h"

#include "engine/widgets/button.h"
#include "engine/widgets/label.h"

namespace game {

// The model is a local that ends with this call, so apply() has to follow the change.
void PlayOptionsPanel::step(PlayOption o, int steps) {
  PlayOptionsModel model(engine());
  model.step(o, steps);
  model.apply();
}

void PlayOptionsPanel::toggle(PlayOption o) {
  PlayOptionsModel model(engine());
  model.toggle(o);
  model.apply();
}

void PlayOptionsPanel::update() {
  const PlayOptionsModel model(engine());
  // Fields left unset are skipped, which lets one update() serve both pages.
  const auto show = [&](const engine::Ref<engine::Label>& label, PlayOption o) {
    if (auto* l = label.get()) l->setText(model.value(o));
  };
  show(SwitchValue, PlayOption::switchMode);
  show(ScanValue, PlayOption::scanPace);
  show(CoolDownValue, PlayOption::coolDown);
  show(FireOnValue, PlayOption::fireOn);
  show(GameSpeedValue, PlayOption::gameSpeed);
  show(ClockValue, PlayOption::clock);
  show(TextSizeValue, PlayOption::textSize);
  const auto say = [&](const engine::Ref<engine::Button>& button, PlayOption o) {
    if (auto* b = button.get()) b->text = model.value(o);
  };
  say(AimLineButton, PlayOption::aimLine);
  say(GhostBeamButton, PlayOption::ghostBeam);
  say(CaptionsButton, PlayOption::captions);
  say(HighContrastButton, PlayOption::highContrast);
  say(LimitFlashesButton, PlayOption::limitFlashes);
  if (auto* l = PageHeading.get()) l->setText(model.pageHeading(Page));
  // Heading and turn button both depend on Page, so each panel needs its own number set.
  if (auto* b = TurnButton.get()) b->text = model.turnText(Page);
}

}  // namespace game
