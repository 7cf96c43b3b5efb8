#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/input/keys.h"
#include "game/progress/control_slots.h"

namespace engine {
class Engine;
class Input;
class Strings;
}  // namespace engine

namespace game {

/// What both controls screens do with a slot: picking it listens for the next key or button
/// (held back from the rest of the game, see engine::Input::listenForKey), a back key cancels,
/// a key of another device, one the game keeps or one another action has is refused with the
/// reason, any other goes into the slot through Settings::Change. `message()` says how the
/// last of these went. Each call is given the engine the screen runs in: its input, its
/// settings and the words of its language.
class ControlsRebind final {
 public:
  /// Starts listening for the slot (again, if it already was).
  void pick(engine::Engine& engine, ControlAction action, ControlDevice device);
  /// Once a frame while the screen shows (a second call in a frame does nothing more): takes
  /// the key heard, or goes on listening.
  void update(engine::Engine& engine);
  /// Every slot back to the mapping file's key.
  void resetToDefaults(engine::Engine& engine);
  /// The screen goes: no more listening, no message.
  void close();

  [[nodiscard]] bool listening() const { return slot_.has_value(); }
  [[nodiscard]] bool listeningTo(ControlAction a, ControlDevice d) const {
    return slot_ && slot_->action == a && slot_->device == d;
  }
  [[nodiscard]] const std::string& message() const { return message_; }

  /// What a slot's button says: its key, the waiting mark while it listens, or the dash.
  [[nodiscard]] std::string slotText(engine::Engine& engine, ControlAction a,
                                     ControlDevice d) const;
  /// A key as the screens name it in `words` ("Left Ctrl", "F", "A", "Menu").
  [[nodiscard]] static std::string keyText(const engine::Strings& words, engine::Key k);
  [[nodiscard]] static std::string_view actionText(const engine::Strings& words, ControlAction a);
  [[nodiscard]] static std::string_view deviceText(const engine::Strings& words, ControlDevice d);
  /// The keys that cancel the listening: the game's own back keys.
  [[nodiscard]] static bool cancels(engine::Key k);

 private:
  struct Slot {
    ControlAction action;
    ControlDevice device;
  };
  void take(engine::Engine& engine, engine::Key key);

  std::optional<Slot> slot_;
  std::string message_;
};

}  // namespace game
