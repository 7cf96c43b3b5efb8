#pragma once

namespace game {

/// A screen-resolution record; the overlay uses only the width and the height.
struct ScreenResolution {
  int width = 0;
  int height = 0;
  int refreshRate = 0;
};

/// The design space every immediate-mode GUI of the game is laid out in.
inline constexpr ScreenResolution kReferenceResolution{1920, 1080, 0};

/// Sets the GUI matrix so that a space of `screenWidth` x `screenHeight` units covers the
/// screen's viewport area as it is now: the whole screen in shapes from 16:10 to 21:9, else the
/// largest centred area of such a shape. Callers pass the reference resolution: the screen is
/// read here. Each axis is scaled on its own, so an area that is not 16:9 stretches the overlay.
void AutoResize(int screenWidth, int screenHeight);

}  // namespace game
