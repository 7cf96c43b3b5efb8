#pragma once

namespace game {

/// The game's own web page (the build's CANDYBEAM_HOMEPAGE): where the store buttons lead
/// away from Android, which has no store application to open.
[[nodiscard]] const char* homePage();

}  // namespace game
