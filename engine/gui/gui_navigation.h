#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class Gui;
class Input;

/// A step of keyboard or pad navigation, in screen terms (y grows downwards).
enum class GuiDirection { Left, Right, Up, Down };

/// Whether a control drawn at `r` (screen pixels) counts as on the screen: at least half of it
/// inside, and at least 2 pixels each way. Screens parked beside the visible area, or shrunk to
/// nothing, do not count.
[[nodiscard]] bool onScreen(const Rect& r, float screenWidth, float screenHeight);

/// The candidate the highlight goes to from `from` in `direction`, by index; none when nothing
/// lies that way. Measured between centres: first the nearest candidate inside the 90-degree
/// cone around the direction; failing that, the nearest one lying wholly beyond `from`'s edge
/// on that side (so a short row under a long one is still reached from its far end).
[[nodiscard]] std::optional<std::size_t> nearestInDirection(const Rect& from,
                                                            const std::vector<Rect>& candidates,
                                                            GuiDirection direction);

/// Turns the named axes "Horizontal" and "Vertical" into focus moves, one per press: a held
/// direction moves once and again only after both axes have come back to rest. A diagonal
/// moves sideways, then up or down.
class GuiNavigator final {
 public:
  /// Call once a frame, before the GUI passes.
  void update(const Input& input, Gui& gui);

 private:
  bool latched_ = false;
};

}  // namespace engine
