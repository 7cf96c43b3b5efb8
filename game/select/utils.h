#pragma once

namespace game {

/// Questions about the device the game runs on.
class Utils final {
 public:
  Utils() = default;

  /// The device is a television: where the platform can ask the device (Android: its UI mode
  /// type is the television type) it asks afresh on every call, and a failure throws; elsewhere
  /// true only when the platform says it is a television (the --tv option).
  [[nodiscard]] static bool IsAndroidTv();
};

}  // namespace game
