#pragma once

namespace engine {
class Input;
}

namespace game {

/// The inputs that stand for a player's switches, read from the keys themselves, so they count
/// while the game's queries do not see them (see engine::Input::withhold) and whatever a
/// control under the pointer claims:
/// - the press switch: Space, every key of the mapping's "Fire1" (left Ctrl, the pad's X and
///   the left mouse button, or the keys bound to fire on the controls screen) and of "Submit"
///   (Return, keypad Enter, the pad's A), and a finger on the screen;
/// - the step switch: every key of the mapping's "Pause" (P, Pause, the pad's Start, the
///   remote's menu key, or the ones bound to pause).
class SwitchKeys {
 public:
  /// A hold of the press switch this long, in play with one switch, opens the pause screen.
  static constexpr double kLongHoldSeconds = 2.0;

  enum class Edge { down, held, up };

  /// Whether the press switch went down, is held, or went up this frame.
  [[nodiscard]] static bool press(const engine::Input& input, Edge edge);
  /// Whether the step switch went down this frame.
  [[nodiscard]] static bool stepDown(const engine::Input& input);
};

}  // namespace game
