#pragma once

#include <functional>

namespace engine {

class Engine;

/// The headless main loop: a fixed frame time, no window, no devices, so a run repeats exactly.
struct HeadlessLoop {
  long frames = 600;
  int fps = 60;
  /// Runs before each frame, after the input's new frame began (input scripts feed it here).
  std::function<void(long frame)> beforeFrame;

  /// Returns the number of frames run (fewer when the game quit).
  long run(Engine& engine) const;
};

}  // namespace engine
