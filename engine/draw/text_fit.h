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

/// A line of text is about this many times its letter size tall.
inline constexpr float kLineHeight = 1.17f;

/// Grows a text command's letters by `scale` (a player's larger text): a single line as far as
/// its rectangle's height allows, never below its own size, wrapped text fully. Shrink-to-fit
/// may still take it down to half its own size, so what fitted before still fits, and a
/// centred line that shrinks to fit in a rectangle four times as wide as its letters are high
/// keeps its ends that much further from the sides (the round ends of a button). A scale of 1
/// leaves the command as it is.
void scaleText(DrawCommand& c, float scale);

/// fittedTextPixels of every command of the list, by index (0 for what is not text), except
/// that the texts of one fit group all take the smallest size any of them came to: a row of
/// names shrinks together instead of leaving one small word among full-size neighbours.
[[nodiscard]] std::vector<int> fittedTextSizes(const DrawList& list, const TextExtent& extent);
/// The same into `sizes`, whose room is kept from frame to frame.
void fittedTextSizes(const DrawList& list, const TextExtent& extent, std::vector<int>& sizes);

}  // namespace engine
