#pragma once

namespace engine {

/// Where text sits in its rectangle.
// clang-format off
enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};
// clang-format on

}  // namespace engine
