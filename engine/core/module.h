#pragma once

#include "engine/core/math.h"

namespace engine {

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
  /// Draws the world.
  virtual void render() {}
  /// An object is leaving for good (after its on-destroy hooks).
  virtual void onObjectDestroyed(Object& /*object*/) {}
  /// Whether a press at this screen pixel lands on one of its controls, as the screen shows
  /// them now (drawn last frame): such a press is the control's (see Input::claimPresses).
  [[nodiscard]] virtual bool controlAt(const Vec2& /*pixel*/) const { return false; }
};

}  // namespace engine
