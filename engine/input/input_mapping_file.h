#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/input/mapping.h"

namespace engine {

/// A mapping file that cannot be used: "FILE: FIELD: reason" in one line.
class InputMappingError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Reads the input mapping (assets/input.json):
///
///   { "buttons": { "Submit": ["return", "enter", "joystick button 0"], ... },
///     "axes": { "Horizontal": { "negative": ["left", "a"], "positive": ["right", "d"],
///                               "pad": ["leftx"], "invertPad": false }, ... } }
///
/// Keys by keyName(), pad axes by padAxisName(). Buttons and axes keep the file's order.
[[nodiscard]] InputMapping readInputMapping(const std::filesystem::path& file);
/// The same from text; `label` stands for the file in messages.
[[nodiscard]] InputMapping parseInputMapping(std::string_view json, const std::string& label);

}  // namespace engine
