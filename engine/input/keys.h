#pragma once

#include <optional>
#include <string_view>

namespace engine {

/// Every key the game knows, keyboard and game-controller buttons alike. Controller buttons
/// use the usual joystick numbering: A 0, B 1, X 2, Y 3, LB 4, RB 5, Back 6, Start 7.
enum class Key : unsigned char {
  None,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  Space, Return, KeypadEnter, Escape, Backspace, Tab,
  LeftArrow, RightArrow, UpArrow, DownArrow,
  LeftControl, RightControl, LeftShift, RightShift, LeftAlt, RightAlt,
  F11, Pause, AcBack, Menu,
  MediaPlay, MediaRewind, MediaFastForward,
  Mouse0, Mouse1, Mouse2,
  JoystickButton0, JoystickButton1, JoystickButton2, JoystickButton3, JoystickButton4,
  JoystickButton5, JoystickButton6, JoystickButton7, JoystickButton8, JoystickButton9,
  PadDpadUp, PadDpadDown, PadDpadLeft, PadDpadRight,
  Count
};
inline constexpr std::size_t kKeyCount = static_cast<std::size_t>(Key::Count);

/// Which kind of device gives a key: the keyboard, a game controller (its buttons and d-pad),
/// a TV remote (its own keys; its arrows and centre arrive as the keyboard's), or the pointer.
enum class KeyDevice : unsigned char { Keyboard, Pad, Remote, Pointer };
[[nodiscard]] KeyDevice keyDevice(Key k);

enum class PadAxis : unsigned char { LeftX, LeftY, Count };
inline constexpr std::size_t kPadAxisCount = static_cast<std::size_t>(PadAxis::Count);

/// The key's name in input scripts and the mapping file ("space", "left", "joystick button 6").
[[nodiscard]] std::string_view keyName(Key k);
[[nodiscard]] std::optional<Key> keyFromName(std::string_view name);
[[nodiscard]] std::string_view padAxisName(PadAxis a);
[[nodiscard]] std::optional<PadAxis> padAxisFromName(std::string_view name);
/// Controller buttons by their pad names ("a", "b", "x", "y", "back", "start", "dpup", ...).
[[nodiscard]] std::optional<Key> padButtonFromName(std::string_view name);
/// The pad name of a controller button's key; empty for a key no controller button gives.
[[nodiscard]] std::string_view padButtonName(Key k);

}  // namespace engine
