#pragma once

#include <functional>

namespace engine {

class Engine;

/// The headless main loop: a fixed frame time, no window, no devices, so a run repeats exactly.
struct HeadlessLoop {
  long frames = 600;
  int fps = 60;
  /// Runs before each frame, after the input's new frame began (input scripts feed it here).
  /// Frames count from 0. A quit asked for here ends the run before the frame.
  std::function<void(long frame)> beforeFrame;
  /// Runs after each frame (screenshots are taken here).
  std::function<void(long frame)> afterFrame;

  /// Returns the number of frames run (fewer when the game quit).
  long run(Engine& engine) const;
};

}  // namespace engine
