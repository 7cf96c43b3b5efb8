#pragma once

#include <string>
#include <vector>

namespace engine {

enum class Key : unsigned char;
enum class PadAxis : unsigned char;

/// Named buttons and axes over keys, read from assets/input.json.
struct InputMapping {
  struct Button {
    std::string name;
    std::vector<Key> keys;
  };
  struct Axis {
    std::string name;
    std::vector<Key> negative;
    std::vector<Key> positive;
    std::vector<PadAxis> padAxes;
    bool invertPad = false;  // pad y points down, the game's "Vertical" up
  };
  std::vector<Button> buttons;
  std::vector<Axis> axes;

  [[nodiscard]] const Button* button(std::string_view name) const;
  [[nodiscard]] const Axis* axis(std::string_view name) const;
  /// The mapping players expect when no file says otherwise.
  [[nodiscard]] static InputMapping defaults();
};

}  // namespace engine
