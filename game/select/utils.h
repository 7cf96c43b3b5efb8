#pragma once

namespace game {

/// Questions about the device the game runs on.
class Utils final {
 public:
  Utils() = default;

  /// The device is an Android television: its UI mode type is the television type. Asks the
  /// device afresh on every call; a failure of the Android bridge throws. Elsewhere true only
  /// when the platform says it is a television (the --tv option).
  [[nodiscard]] static bool IsAndroidTv();
};

}  // namespace game
