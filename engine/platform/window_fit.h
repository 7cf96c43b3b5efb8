#pragma once

#include "engine/core/window_placement.h"

namespace engine {

/// Where a window of `width` x `height` opens in the usable part of a screen (`usable`: the
/// screen without its panels): centred in it, and, where it is larger, made smaller to fit,
/// keeping its shape so the game's picture needs no bars. A window that fits keeps its size.
[[nodiscard]] WindowPlacement fitWindow(int width, int height, const WindowPlacement& usable);

}  // namespace engine
