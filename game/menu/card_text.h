#pragma once

#include <string>
#include <string_view>

#include "engine/gui/style.h"

namespace game {

/// The inks of the touch menu's cards (settings, controls, play options): plum for the words,
/// readable on the card, and the buttons' candy pink for the titles.
inline constexpr engine::Color kCardInk{0.23f, 0.10f, 0.29f, 1};
inline constexpr engine::Color kCardPink{0.85f, 0.20f, 0.50f, 1};

/// A text of those cards: bold, `size` units high, in `color`. Longer words (another language,
/// larger text) shrink into their place, and the labels of one `fitGroup` with them.
[[nodiscard]] engine::GuiStyle cardTextStyle(float size, engine::TextAnchor anchor,
                                             engine::Color color, std::string fitGroup = {});

/// A row's control id: its stem and, for one of its two buttons, the side's word
/// ("effects" + "Down").
[[nodiscard]] std::string cardControlId(std::string_view stem, std::string_view side);

}  // namespace game
