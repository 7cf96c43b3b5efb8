#pragma once

#include <functional>
#include <vector>

#include "engine/core/math.h"
#include "engine/draw/draw_list.h"

namespace engine {

/// The size in pixels of a text command's words drawn in its font at `pixels`, wrapped at
/// `wrap` pixels (0: one line).
using TextExtent = std::function<Vec2(const DrawCommand& c, int pixels, int wrap)>;

/// The letter size, in whole pixels, that a text command is drawn at: its own size, or for a
/// shrink-to-fit text too big for its rectangle the largest smaller one, down to half, at which
/// it fits (a line keeps a little air at its ends; wrapped text keeps to the height).
[[nodiscard]] int fittedTextPixels(const DrawCommand& c, const TextExtent& extent);

/// fittedTextPixels of every command of the list, by index (0 for what is not text), except
/// that the texts of one fit group all take the smallest size any of them came to: a row of
/// names shrinks together instead of leaving one small word among full-size neighbours.
[[nodiscard]] std::vector<int> fittedTextSizes(const DrawList& list, const TextExtent& extent);
/// The same into `sizes`, whose room is kept from frame to frame.
void fittedTextSizes(const DrawList& list, const TextExtent& extent, std::vector<int>& sizes);

}  // namespace engine
