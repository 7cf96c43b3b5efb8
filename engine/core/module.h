#pragma once

#include "engine/core/math.h"

namespace engine {

class Frame;
class Object;

/// A subsystem the engine drives at fixed points of the frame (physics, tweens, audio, GUI,
/// rendering). Modules live as long as the engine; the engine calls them in the order added.
class Module {
 public:
  virtual ~Module() = default;
  /// After every physics step's hooks.
  virtual void afterPhysicsStep() {}
  /// After the per-frame hooks, with the scaled frame time (tweens advance here).
  virtual void lateUpdate(float /*scaledDelta*/) {}
  /// The GUI passes of the frame.
  virtual void guiPasses() {}
  /// After the frame's hooks, once every module's render() has run.
  virtual void render() {}
  /// Adds what it shows of the world to the frame being drawn (see Frame), when a renderer
  /// draws this frame: after the render hooks, so it sees the world as the frame left it.
  virtual void drawWorld(Frame& /*frame*/) {}
  /// Adds what it shows on the screen, after the GUI passes.
  virtual void drawScreen(Frame& /*frame*/) {}
  /// An object is leaving for good (after its on-destroy hooks).
  virtual void onObjectDestroyed(Object& /*object*/) {}
  /// Whether a press at this screen pixel lands on one of its controls, as the screen shows
  /// them now (drawn last frame): such a press is the control's (see Input::claimPresses).
  [[nodiscard]] virtual bool controlAt(const Vec2& /*pixel*/) const { return false; }
};

}  // namespace engine
