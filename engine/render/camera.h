#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

/// An orthographic camera looking down -z. The object tagged "MainCamera" is the scene's main
/// camera. Scenes are composed in a 16:9 box, 2 x orthographicSize high, around the camera; the
/// box always fits the whole output. A taller output sees more above the box, which stands on
/// the output's bottom edge (the ground stays at the bottom); a wider one sees more at the
/// sides, the box in the middle.
class Camera final : public Component {
 public:
  /// The shape of the composed box, width : height.
  static constexpr float kAspectWidth = 16, kAspectHeight = 9;

  float orthographicSize = 5;  ///< half the composed box's height in world units
  Color background{0.1f, 0.1f, 0.15f, 1};

  /// The camera on the object tagged "MainCamera", or nullptr.
  [[nodiscard]] static Camera* main(Engine& engine);
};

}  // namespace engine
