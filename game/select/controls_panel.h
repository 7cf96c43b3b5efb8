#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/menu/controls_rebind.h"
#include "game/screens/controls_model.h"

namespace engine {
class Button;
class Label;
}  // namespace engine

namespace game {

/// The panel menu's "Controls" panel: nine slot buttons (fire, pause and back by keyboard, pad
/// and remote) call the methods of their slot by name, which listen for the slot's new key
/// (ControlsModel::listen); "Reset to defaults" calls ResetToDefaults. Every frame the buttons
/// show the model's slot texts, `Message` its message, and the labels its words.
class ControlsPanel final : public engine::Behaviour {
 public:
  /// Row by row, as ControlsModel::slot numbers them: fire, pause, back; in each the
  /// keyboard's, the pad's, the remote's.
  std::vector<engine::Ref<engine::Button>> Slots;
  engine::Ref<engine::Label> Message;
  /// The title, the three devices' headings and the three actions' names, in that order.
  std::vector<engine::Ref<engine::Label>> Words;
  engine::Ref<engine::Button> ResetButton;
  engine::Ref<engine::Button> ReturnButton;

  void FireKeyboard() { pick(ControlAction::fire, ControlDevice::keyboard); }
  void FirePad() { pick(ControlAction::fire, ControlDevice::pad); }
  void FireRemote() { pick(ControlAction::fire, ControlDevice::remote); }
  void PauseKeyboard() { pick(ControlAction::pause, ControlDevice::keyboard); }
  void PausePad() { pick(ControlAction::pause, ControlDevice::pad); }
  void PauseRemote() { pick(ControlAction::pause, ControlDevice::remote); }
  void BackKeyboard() { pick(ControlAction::back, ControlDevice::keyboard); }
  void BackPad() { pick(ControlAction::back, ControlDevice::pad); }
  void BackRemote() { pick(ControlAction::back, ControlDevice::remote); }
  void ResetToDefaults();

  void update() override;
  /// Leaving the panel ends the listening and forgets the message.
  void onDisable() override { model().close(); }

  [[nodiscard]] const ControlsRebind& session() const { return rebind; }

 private:
  [[nodiscard]] ControlsModel model() { return {engine(), rebind}; }
  void pick(ControlAction a, ControlDevice d) { model().listen({a, d}); }
  ControlsRebind rebind;
};

}  // namespace game
