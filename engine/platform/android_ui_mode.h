#pragma once

namespace engine {

/// Asks the Android device whether its UI mode type is the television type (through the
/// Java bridge, afresh on every call); throws std::runtime_error when the bridge fails.
/// Built for Android only.
[[nodiscard]] bool androidIsTelevision();

}  // namespace engine
