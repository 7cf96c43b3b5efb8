#pragma once

#include <map>
#include <string>

#include "engine/core/component.h"

namespace engine {

/// An animation controller: integer parameters that the game sets, and per-parameter-value
/// pictures that the renderer shows (a parameter "Run" of 1 shows `states["1"]`).
class Animator final : public Component {
 public:
  /// Art shown for each value of `parameter`, by value ("0", "1").
  std::map<std::string, std::string> states;
  std::string parameter = "Run";

  void setInteger(const std::string& name, int value) { ints_[name] = value; }
  [[nodiscard]] int getInteger(const std::string& name) const {
    const auto it = ints_.find(name);
    return it == ints_.end() ? 0 : it->second;
  }

 private:
  std::map<std::string, int> ints_;
};

}  // namespace engine
