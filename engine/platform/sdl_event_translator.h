#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "engine/input/input_event.h"

union SDL_Event;

namespace engine {

/// Turns SDL's events into the input events of the game: keys by their engine names, the
/// mouse in output pixels, fingers with small ids in output pixels, controller buttons and the
/// left stick (with a dead zone). Synthetic mouse events that SDL makes from touches are
/// dropped, since the fingers come as touches already. Kept apart from the window so it can
/// be tested with hand-made events.
class SdlEventTranslator {
 public:
  /// A stick within this much of the centre reads 0; the rest of its travel is spread over 0..1.
  static constexpr float kDeadZone = 0.2f;

  /// The window in its own coordinates (mouse events) and the drawable size in pixels.
  void setSizes(int windowWidth, int windowHeight, int outputWidth, int outputHeight);
  /// Appends what the event means to the game; most SDL events mean nothing.
  void translate(const SDL_Event& event, std::vector<InputEvent>& out);
  /// A controller went away: what it held is let go.
  void controllerRemoved(std::int32_t instance, std::vector<InputEvent>& out);

  /// The engine key of an SDL key code (SDLK_*), if the game knows it.
  [[nodiscard]] static std::optional<Key> keyFromSdl(std::int32_t keycode);
  /// The engine key of a controller button (SDL_CONTROLLER_BUTTON_*).
  [[nodiscard]] static std::optional<Key> keyFromControllerButton(int button);

 private:
  void lostFocus(std::vector<InputEvent>& out);
  [[nodiscard]] float mouseX(std::int32_t x) const;
  [[nodiscard]] float mouseY(std::int32_t y) const;

  int windowWidth_ = 1, windowHeight_ = 1, outputWidth_ = 1, outputHeight_ = 1;
  std::map<std::int64_t, int> fingers_;               // SDL finger id -> the game's small finger id
  std::map<std::int32_t, std::vector<Key>> padHeld_;  // by controller instance
  std::map<std::pair<std::int32_t, int>, float> padAxes_;  // last value sent, by controller
};

}  // namespace engine
