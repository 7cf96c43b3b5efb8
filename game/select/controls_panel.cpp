/*
 * Copies the controls model's texts onto the panel's widgets every frame. Each call of model()
 * makes a new ControlsModel around the same `rebind`, which is what carries the listening from a
 * slot's press to the following updates.
 */
#include "game/select/controls_panel.h"

#include <cstddef>
#include <string>

#include "engine/widgets/button.h"
#include "engine/widgets/label.h"

namespace game {

void ControlsPanel::ResetToDefaults() { model().reset(); }

void ControlsPanel::update() {
  ControlsModel m = model();
  m.update();
  for (std::size_t i = 0; i < Slots.size() && i < ControlsModel::kSlotCount; ++i)
    if (auto* b = Slots[i].get()) b->text = m.slotText(ControlsModel::slot(i));
  // In the order of the Words field: the title, the devices' headings, the actions' names.
  const auto devices = ControlsModel::devices();
  const auto actions = ControlsModel::actions();
  // With three devices and three actions, label 0 is the title, 1 to 3 the headings and 4 to 6 the
  // names: label 5 takes actions[1].
  for (std::size_t i = 0; i < Words.size(); ++i) {
    engine::Label* l = Words[i].get();
    if (!l) continue;
    if (i == 0)
      l->setText(std::string(m.title()));
    else if (i <= devices.size())
      l->setText(std::string(m.heading(devices[i - 1])));
    else if (i <= devices.size() + actions.size())
      l->setText(std::string(m.name(actions[i - 1 - devices.size()])));
  }
  if (auto* l = Message.get()) l->setText(std::string(m.message()));
  if (auto* b = ResetButton.get()) b->text = m.resetText();
  if (auto* b = ReturnButton.get()) b->text = m.returnText();
}

}  // namespace game
