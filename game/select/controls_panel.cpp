#include "game/select/controls_panel.h"

#include <string>
#include <string_view>

#include "engine/assets/strings.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "game/menu/controls_texts.h"

namespace game {

void ControlsPanel::pick(ControlAction a, ControlDevice d) { rebind.pick(engine(), a, d); }

void ControlsPanel::ResetToDefaults() { rebind.resetToDefaults(engine()); }

void ControlsPanel::update() {
  namespace text = controls_text;
  rebind.update(engine());
  for (std::size_t i = 0; i < Slots.size() && i < kControlActions * kControlDevices; ++i)
    if (auto* b = Slots[i].get())
      b->text = rebind.slotText(engine(), kAllControlActions[i / kControlDevices],
                                kAllControlDevices[i % kControlDevices]);
  const engine::Strings& strings = engine::Strings::of(engine());
  const std::string_view words[] = {strings.text(text::kTitle),
                                    ControlsRebind::deviceText(strings, ControlDevice::keyboard),
                                    ControlsRebind::deviceText(strings, ControlDevice::pad),
                                    ControlsRebind::deviceText(strings, ControlDevice::remote),
                                    ControlsRebind::actionText(strings, ControlAction::fire),
                                    ControlsRebind::actionText(strings, ControlAction::pause),
                                    ControlsRebind::actionText(strings, ControlAction::back)};
  for (std::size_t i = 0; i < Words.size() && i < std::size(words); ++i)
    if (auto* l = Words[i].get()) l->setText(std::string(words[i]));
  if (auto* l = Message.get())
    l->setText(rebind.message().empty() ? std::string(strings.text(text::kHint))
                                        : rebind.message());
  if (auto* b = ResetButton.get()) b->text = strings.text(text::kReset);
  if (auto* b = ReturnButton.get()) b->text = strings.text(text::kReturn);
}

}  // namespace game
