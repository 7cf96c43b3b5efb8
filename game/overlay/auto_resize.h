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

/// Sets the GUI matrix so that a space of `screenWidth` x `screenHeight` units covers the whole
/// screen as it is now: a pure scale, with no offset. Callers pass the reference resolution: the
/// screen is read here. Each axis is scaled on its own, so a screen that is not 16:9 stretches
/// the overlay to fill it.
void AutoResize(int screenWidth, int screenHeight);

}  // namespace game
