#pragma once

namespace engine {

/// Where a window sits on the desktop and how large it is, in the desktop's coordinates, as
/// the player left it (not fullscreen).
struct WindowPlacement {
  int x = 0, y = 0;
  int width = 0, height = 0;
  friend bool operator==(const WindowPlacement&, const WindowPlacement&) = default;
};

}  // namespace engine
