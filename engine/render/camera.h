#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

/// An orthographic camera looking down -z. The object tagged "MainCamera" is the scene's main
/// camera.
class Camera final : public Component {
 public:
  float orthographicSize = 5;  ///< half the view's height in world units
  Color background{0.1f, 0.1f, 0.15f, 1};

  /// The camera on the object tagged "MainCamera", or nullptr.
  [[nodiscard]] static Camera* main(Engine& engine);
};

}  // namespace engine
