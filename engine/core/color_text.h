#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "engine/core/math.h"

namespace engine {

/// The colour written as "#rrggbb" or "#rrggbbaa" (either case; no alpha is opaque), each
/// channel from 0 to 1. Nothing for text of any other shape; the reader says why in its own words.
[[nodiscard]] constexpr std::optional<Color> parseHexColor(std::string_view text) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
  const auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  float channels[4] = {1, 1, 1, 1};
  for (std::size_t i = 1, n = 0; i < text.size(); i += 2, ++n) {
    const int high = digit(text[i]), low = digit(text[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    channels[n] = static_cast<float>(high * 16 + low) / 255.0f;
  }
  return Color{channels[0], channels[1], channels[2], channels[3]};
}

}  // namespace engine
