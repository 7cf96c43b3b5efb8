/*
 * Steps the engine by the same dt every time, 1/60 s at 60 fps, whatever the clock says; a quit
 * raised inside a frame still lets afterFrame run and counts that frame.
 */
#include "engine/platform/headless_loop.h"

#include "engine/core/engine.h"
#include "engine/input/input.h"

namespace engine {

long HeadlessLoop::run(Engine& engine) const {
  const float dt = 1.0f / static_cast<float>(fps);
  long n = 0;
  while (n < frames && !engine.quitRequested()) {
    engine.input().beginFrame();
    if (beforeFrame) beforeFrame(n);
    if (engine.quitRequested()) break;
    engine.frame(dt);
    if (afterFrame) afterFrame(n);
    ++n;
  }
  return n;
}

}  // namespace engine
