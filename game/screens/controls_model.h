#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "game/progress/control_slots.h"

namespace engine {
class Engine;
}

namespace game {

class ControlsRebind;

/// A slot of the controls screen: the key of one action on one device.
struct ControlSlot {
  ControlAction action;
  ControlDevice device;
  friend bool operator==(const ControlSlot&, const ControlSlot&) = default;
};

/// The controls screen that both menus show, once: the actions in rows and the devices in
/// columns, a slot where they meet; picking a slot listens for its new key, "Reset to defaults"
/// puts every slot back; and what the screen says: the headings, the slots' keys, the last
/// outcome or the hint. The listening goes on in `rebind` (the view's, so that it lasts as
/// long as its screen); the input, the settings and the words are `engine`'s. Cheap to make:
/// the views make one where they need it.
class ControlsModel final {
 public:
  static constexpr std::size_t kSlotCount = kControlActions * kControlDevices;

  ControlsModel(engine::Engine& engine, ControlsRebind& rebind)
      : engine_(engine), rebind_(rebind) {}

  /// The rows: fire, pause, back.
  [[nodiscard]] static std::span<const ControlAction> actions() { return kAllControlActions; }
  /// The columns: the keyboard, the pad, the remote.
  [[nodiscard]] static std::span<const ControlDevice> devices() { return kAllControlDevices; }
  /// Slot `index` of kSlotCount, row by row: fire's keyboard, pad and remote, then pause's, ...
  [[nodiscard]] static ControlSlot slot(std::size_t index);
  /// A slot's control id on the touch screen: its action's mapping button and its device,
  /// "Fire1.keyboard".
  [[nodiscard]] static std::string slotId(ControlSlot s);

  /// Once a frame while the screen shows: takes the key the picked slot heard.
  void update();
  /// Listens for the slot's new key.
  void listen(ControlSlot s);
  /// Every slot back to the mapping file's key.
  void reset();
  /// The screen goes: no more listening, no message.
  void close();

  [[nodiscard]] std::string_view title() const;
  [[nodiscard]] std::string_view heading(ControlDevice d) const;
  [[nodiscard]] std::string_view name(ControlAction a) const;
  /// A slot's key by name ("Left Ctrl"), the waiting mark while it listens, or the unbound mark.
  [[nodiscard]] std::string slotText(ControlSlot s) const;
  /// How the last pick, key or reset went; the hint before any.
  [[nodiscard]] std::string_view message() const;
  [[nodiscard]] std::string_view resetText() const;
  /// The words of the panel menu's way back to the settings.
  [[nodiscard]] std::string_view returnText() const;

 private:
  engine::Engine& engine_;
  ControlsRebind& rebind_;
};

}  // namespace game
