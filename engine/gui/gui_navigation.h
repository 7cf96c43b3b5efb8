#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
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

/// The indices of `rects` (screen pixels) in reading order: rows from the top down, each row
/// from left to right. A rectangle whose centre lies above the bottom of a row's first (top-
/// most) rectangle joins that row, so buttons of one row that differ a little in height or
/// place still read as one row.
[[nodiscard]] std::vector<std::size_t> readingOrder(const std::vector<Rect>& rects);

/// Turns two named axes ("Horizontal" and "Vertical" unless told) into focus moves, one per
/// press: a held direction moves once and again only after both axes have come back to rest.
/// A diagonal moves sideways, then up or down.
class GuiNavigator final {
 public:
  GuiNavigator() = default;
  GuiNavigator(std::string horizontal, std::string vertical)
      : horizontal_(std::move(horizontal)), vertical_(std::move(vertical)) {}

  /// Call once a frame, before the GUI passes. With `verticalSideways`, up moves left and down
  /// moves right (a single row of buttons, which up and down then step through).
  void update(const Input& input, Gui& gui, bool verticalSideways = false);

 private:
  std::string horizontal_ = "Horizontal";
  std::string vertical_ = "Vertical";
  bool latched_ = false;
};

}  // namespace engine
