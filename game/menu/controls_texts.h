#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "engine/input/keys.h"

namespace game::controls_text {

// Every word the controls screens show, in both menus. The messages take their blanks by name:
// {key} a key's name from below, {action} and {device} the names below.

inline constexpr std::string_view kTitle = "Controls";
inline constexpr std::string_view kFire = "Fire";
inline constexpr std::string_view kPause = "Pause";
inline constexpr std::string_view kBack = "Back";
inline constexpr std::string_view kKeyboard = "Keyboard";
inline constexpr std::string_view kPad = "Pad";
inline constexpr std::string_view kRemote = "Remote";
inline constexpr std::string_view kReset = "Reset to defaults";
inline constexpr std::string_view kReturn = "Settings";  ///< the panel's way back
inline constexpr std::string_view kUnbound = "\u2014";   ///< a slot with no key
inline constexpr std::string_view kWaiting = "\u2026";   ///< the slot that listens
inline constexpr std::string_view kHint = "Pick a slot to change its key";
inline constexpr std::string_view kListening =
    "Press a key for {action} ({device})\u2026 Escape cancels";
inline constexpr std::string_view kBound = "{action} ({device}): {key}";
inline constexpr std::string_view kCancelled = "Nothing changed";
inline constexpr std::string_view kOtherDevice = "{key} is not a {device} key";
inline constexpr std::string_view kReserved = "{key} is kept by the game";
inline constexpr std::string_view kTaken = "{key} is already {action}";
inline constexpr std::string_view kWasReset = "Every key is back to its default";

/// Keys whose names on screen are not their names in the files.
inline constexpr std::array<std::pair<engine::Key, std::string_view>, 36> kKeyNames{{
    {engine::Key::Space, "Space"},
    {engine::Key::Return, "Return"},
    {engine::Key::KeypadEnter, "Enter"},
    {engine::Key::Escape, "Escape"},
    {engine::Key::Backspace, "Backspace"},
    {engine::Key::Tab, "Tab"},
    {engine::Key::LeftArrow, "Left"},
    {engine::Key::RightArrow, "Right"},
    {engine::Key::UpArrow, "Up"},
    {engine::Key::DownArrow, "Down"},
    {engine::Key::LeftControl, "Left Ctrl"},
    {engine::Key::RightControl, "Right Ctrl"},
    {engine::Key::LeftShift, "Left Shift"},
    {engine::Key::RightShift, "Right Shift"},
    {engine::Key::LeftAlt, "Left Alt"},
    {engine::Key::RightAlt, "Right Alt"},
    {engine::Key::Pause, "Pause"},
    {engine::Key::AcBack, "Back"},
    {engine::Key::Menu, "Menu"},
    {engine::Key::MediaPlay, "Play"},
    {engine::Key::MediaRewind, "Rewind"},
    {engine::Key::MediaFastForward, "Forward"},
    {engine::Key::JoystickButton0, "A"},
    {engine::Key::JoystickButton1, "B"},
    {engine::Key::JoystickButton2, "X"},
    {engine::Key::JoystickButton3, "Y"},
    {engine::Key::JoystickButton4, "LB"},
    {engine::Key::JoystickButton5, "RB"},
    {engine::Key::JoystickButton6, "Back"},
    {engine::Key::JoystickButton7, "Start"},
    {engine::Key::JoystickButton8, "L3"},
    {engine::Key::JoystickButton9, "R3"},
    {engine::Key::PadDpadUp, "D-pad up"},
    {engine::Key::PadDpadDown, "D-pad down"},
    {engine::Key::PadDpadLeft, "D-pad left"},
    {engine::Key::PadDpadRight, "D-pad right"},
}};
// Letters, digits and F11 show as their names in capitals.

}  // namespace game::controls_text
