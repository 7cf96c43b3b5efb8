/*
 * Passes slot picks to a ControlsRebind session and repaints the panel from that session every
 * frame. The session holds the state; the widgets are only written to, and an empty widget
 * reference is skipped.
 */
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

using engine::Strings;

void ControlsPanel::pick(ControlAction a, ControlDevice d) { rebind.pick(engine().input(), a, d); }

void ControlsPanel::update() {
  namespace text = controls_text;
  engine::Input& input = engine().input();
  // Runs before the texts below are read, so a change made here shows in the same frame.
  rebind.update(input);
  // Slot i stands for action i / kControlDevices and device i % kControlDevices: with three
  // devices, slot 5 is the second action on the third device. Entries beyond the last pair are
  // left alone.
  for (std::size_t i = 0; i < Slots.size() && i < kControlActions * kControlDevices; ++i)
    if (auto* b = Slots[i].get())
      b->text = rebind.slotText(input, kAllControlActions[i / kControlDevices],
                                kAllControlDevices[i % kControlDevices]);
  // The order here must match the order of Words, since the two are paired by index alone.
  const std::string_view words[] = {Strings::text(text::kTitle),
                                    ControlsRebind::deviceText(ControlDevice::keyboard),
                                    ControlsRebind::deviceText(ControlDevice::pad),
                                    ControlsRebind::deviceText(ControlDevice::remote),
                                    ControlsRebind::actionText(ControlAction::fire),
                                    ControlsRebind::actionText(ControlAction::pause),
                                    ControlsRebind::actionText(ControlAction::back)};
  for (std::size_t i = 0; i < Words.size() && i < std::size(words); ++i)
    if (auto* l = Words[i].get()) l->setText(std::string(words[i]));
  if (auto* l = Message.get())
    l->setText(rebind.message().empty() ? std::string(Strings::text(text::kHint)) : rebind.message());
  if (auto* b = ResetButton.get()) b->text = Strings::text(text::kReset);
  if (auto* b = ReturnButton.get()) b->text = Strings::text(text::kReturn);
}

}  // namespace game
