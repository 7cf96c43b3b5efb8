#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "engine/input/keys.h"

namespace engine {
class Input;
struct InputMapping;
}  // namespace engine

namespace game {

/// The three things a player may rebind, by the mapping's button behind each.
enum class ControlAction : unsigned char { fire, pause, back };
/// One binding per action for each of these: the keyboard, a game controller, a TV remote.
enum class ControlDevice : unsigned char { keyboard, pad, remote };
inline constexpr std::size_t kControlActions = 3;
inline constexpr std::size_t kControlDevices = 3;
inline constexpr std::array kAllControlActions{ControlAction::fire, ControlAction::pause,
                                               ControlAction::back};
inline constexpr std::array kAllControlDevices{ControlDevice::keyboard, ControlDevice::pad,
                                               ControlDevice::remote};

/// The keys the player chose, one per action and device; none where the mapping file's stands.
struct ControlChoices {
  std::array<std::array<std::optional<engine::Key>, kControlDevices>, kControlActions> keys{};

  [[nodiscard]] std::optional<engine::Key>& at(ControlAction a, ControlDevice d) {
    return keys[static_cast<std::size_t>(a)][static_cast<std::size_t>(d)];
  }
  [[nodiscard]] const std::optional<engine::Key>& at(ControlAction a, ControlDevice d) const {
    return keys[static_cast<std::size_t>(a)][static_cast<std::size_t>(d)];
  }
  friend bool operator==(const ControlChoices&, const ControlChoices&) = default;
};

/// Why a key cannot go into a slot.
struct ControlRefusal {
  enum class Why : unsigned char {
    otherDevice,  ///< the key is not one of the slot's device
    reserved,     ///< the game reads it itself (space, the back keys, the arrows, Return, ...)
    taken,        ///< another action has it
  } why;
  engine::Key key;
  ControlAction other = ControlAction::fire;  ///< with `taken`: whose it is
};

/// The rules of the player's bindings over the mapping file's (`base`). A slot's default is the
/// first key of its device in the action's list; a choice takes that key's place in the list
/// (or joins it where the device has none), the action's other keys stay. Mouse buttons are
/// nobody's slot and stay as they are.
class ControlSlots final {
 public:
  /// The mapping's button whose keys give way to the player's: the pause screen's press, whose
  /// keys (right Ctrl, the pad's Y) were free to bind before it had them. A key bound to an
  /// action is that action's alone, and such a key may still be bound.
  static constexpr std::string_view kYieldingButton = "PauseSelect";
  /// The mapping's button behind an action: "Fire1", "Pause", "Cancel".
  [[nodiscard]] static std::string_view buttonName(ControlAction a);
  /// The device's name in settings.json: "keyboard", "pad", "remote".
  [[nodiscard]] static std::string_view deviceName(ControlDevice d);
  /// The slot device a key belongs to; none for mouse buttons.
  [[nodiscard]] static std::optional<ControlDevice> deviceOf(engine::Key k);
  /// Keys the game reads itself whatever the mapping says.
  [[nodiscard]] static bool reserved(engine::Key k);

  [[nodiscard]] static std::optional<engine::Key> defaultKey(const engine::InputMapping& base,
                                                             ControlAction a, ControlDevice d);
  /// The key in the slot now: the choice, else the default.
  [[nodiscard]] static std::optional<engine::Key> bound(const engine::InputMapping& base,
                                                        const ControlChoices& choices,
                                                        ControlAction a, ControlDevice d);
  /// `base` with the choices in their slots (and gone from kYieldingButton).
  [[nodiscard]] static engine::InputMapping mapping(const engine::InputMapping& base,
                                                    const ControlChoices& choices);
  /// Whether `key` may go into the slot; the slot's own default always may unless another
  /// action took it meanwhile.
  [[nodiscard]] static std::optional<ControlRefusal> check(const engine::InputMapping& base,
                                                           const ControlChoices& choices,
                                                           ControlAction a, ControlDevice d,
                                                           engine::Key key);
  /// `choices` with `key` in the slot (a key equal to the default clears the choice).
  [[nodiscard]] static ControlChoices with(const engine::InputMapping& base, ControlChoices choices,
                                           ControlAction a, ControlDevice d, engine::Key key);

  /// A key the player bound to "Cancel" in place of a default went down this frame. The places
  /// that leave on the game's own back keys take it as well; the defaults' keys keep doing
  /// exactly what they did there.
  [[nodiscard]] static bool reboundBackDown(const engine::Input& input);
};

}  // namespace game
