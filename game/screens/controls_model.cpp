/*
 * Turns the slots of the controls screen into actions and devices, and passes picks, resets and
 * the per-frame update to the rebind object. The model holds only references, so a pick lasts from
 * one model to the next as long as both share that rebind object. Headings and hints are looked up
 * in the engine's string tables at each call.
 */
#include "game/screens/controls_model.h"

#include <stdexcept>

#include "engine/assets/strings.h"
#include "engine/core/engine.h"
#include "game/menu/controls_rebind.h"
#include "game/menu/controls_texts.h"

namespace game {

namespace text = controls_text;

ControlSlot ControlsModel::slot(std::size_t index) {
  if (index >= kSlotCount)
    throw std::out_of_range("controls slot " + std::to_string(index) + " of " +
                            std::to_string(kSlotCount));
  // The quotient is the row and the remainder the column: with three devices, index 4 gives row 1
  // and column 1, the pad slot of pause.
  return {kAllControlActions[index / kControlDevices], kAllControlDevices[index % kControlDevices]};
}

std::string ControlsModel::slotId(ControlSlot s) {
  std::string id(ControlSlots::buttonName(s.action));
  id += '.';
  id += ControlSlots::deviceName(s.device);
  return id;
}

void ControlsModel::update() { rebind_.update(engine_); }

void ControlsModel::listen(ControlSlot s) { rebind_.pick(engine_, s.action, s.device); }

void ControlsModel::reset() { rebind_.resetToDefaults(engine_); }

void ControlsModel::close() { rebind_.close(); }

std::string_view ControlsModel::title() const {
  return engine::Strings::of(engine_).text(text::kTitle);
}

std::string_view ControlsModel::heading(ControlDevice d) const {
  return ControlsRebind::deviceText(engine::Strings::of(engine_), d);
}

std::string_view ControlsModel::name(ControlAction a) const {
  return ControlsRebind::actionText(engine::Strings::of(engine_), a);
}

std::string ControlsModel::slotText(ControlSlot s) const {
  return rebind_.slotText(engine_, s.action, s.device);
}

std::string_view ControlsModel::message() const {
  // An empty message means there is nothing to report, so the hint takes its place. The result is
  // a view, not a copy: read it before the next call that may change the message.
  const std::string& said = rebind_.message();
  return said.empty() ? engine::Strings::of(engine_).text(text::kHint) : std::string_view(said);
}

std::string_view ControlsModel::resetText() const {
  return engine::Strings::of(engine_).text(text::kReset);
}

std::string_view ControlsModel::returnText() const {
  return engine::Strings::of(engine_).text(text::kReturn);
}

}  // namespace game
