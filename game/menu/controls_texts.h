#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "engine/input/keys.h"

namespace game::controls_text {

// The keys in the string tables (assets/lang) of every word the controls screens show, in both
// menus. The messages take a key's name as {0}, an action's as {1} and a device's as {2}.

inline constexpr std::string_view kTitle = "controls.title";
inline constexpr std::string_view kFire = "controls.fire";
inline constexpr std::string_view kPause = "controls.pause";
inline constexpr std::string_view kBack = "controls.back";
inline constexpr std::string_view kKeyboard = "controls.keyboard";
inline constexpr std::string_view kPad = "controls.pad";
inline constexpr std::string_view kRemote = "controls.remote";
inline constexpr std::string_view kReset = "controls.reset";
inline constexpr std::string_view kReturn = "controls.return";  ///< the panel's way back
inline constexpr std::string_view kUnbound = "controls.unbound";   ///< a slot with no key
inline constexpr std::string_view kWaiting = "controls.waiting";   ///< the slot that listens
inline constexpr std::string_view kHint = "controls.hint";
inline constexpr std::string_view kListening = "controls.listening";
inline constexpr std::string_view kBound = "controls.bound";
inline constexpr std::string_view kCancelled = "controls.cancelled";
inline constexpr std::string_view kOtherDevice = "controls.otherDevice";
inline constexpr std::string_view kReserved = "controls.reserved";
inline constexpr std::string_view kTaken = "controls.taken";
inline constexpr std::string_view kWasReset = "controls.wasReset";

/// Keys whose names on screen are not their names in the files, by their words' keys.
inline constexpr std::array<std::pair<engine::Key, std::string_view>, 36> kKeyNames{{
    {engine::Key::Space, "key.space"},
    {engine::Key::Return, "key.return"},
    {engine::Key::KeypadEnter, "key.keypadEnter"},
    {engine::Key::Escape, "key.escape"},
    {engine::Key::Backspace, "key.backspace"},
    {engine::Key::Tab, "key.tab"},
    {engine::Key::LeftArrow, "key.leftArrow"},
    {engine::Key::RightArrow, "key.rightArrow"},
    {engine::Key::UpArrow, "key.upArrow"},
    {engine::Key::DownArrow, "key.downArrow"},
    {engine::Key::LeftControl, "key.leftControl"},
    {engine::Key::RightControl, "key.rightControl"},
    {engine::Key::LeftShift, "key.leftShift"},
    {engine::Key::RightShift, "key.rightShift"},
    {engine::Key::LeftAlt, "key.leftAlt"},
    {engine::Key::RightAlt, "key.rightAlt"},
    {engine::Key::Pause, "key.pause"},
    {engine::Key::AcBack, "key.acBack"},
    {engine::Key::Menu, "key.menu"},
    {engine::Key::MediaPlay, "key.mediaPlay"},
    {engine::Key::MediaRewind, "key.mediaRewind"},
    {engine::Key::MediaFastForward, "key.mediaFastForward"},
    {engine::Key::JoystickButton0, "key.joystickButton0"},
    {engine::Key::JoystickButton1, "key.joystickButton1"},
    {engine::Key::JoystickButton2, "key.joystickButton2"},
    {engine::Key::JoystickButton3, "key.joystickButton3"},
    {engine::Key::JoystickButton4, "key.joystickButton4"},
    {engine::Key::JoystickButton5, "key.joystickButton5"},
    {engine::Key::JoystickButton6, "key.joystickButton6"},
    {engine::Key::JoystickButton7, "key.joystickButton7"},
    {engine::Key::JoystickButton8, "key.joystickButton8"},
    {engine::Key::JoystickButton9, "key.joystickButton9"},
    {engine::Key::PadDpadUp, "key.padDpadUp"},
    {engine::Key::PadDpadDown, "key.padDpadDown"},
    {engine::Key::PadDpadLeft, "key.padDpadLeft"},
    {engine::Key::PadDpadRight, "key.padDpadRight"},
}};
// Letters, digits and F11 show as their names in capitals.

}  // namespace game::controls_text
