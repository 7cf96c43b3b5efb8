/*
 * Runs a table of strings through parseHexColor and compares each result with the expected colour,
 * or with an empty optional where the text must be refused.
 */
#include "engine/core/color_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace {

using engine::Color;

struct ColorCase {
  std::string_view text;
  std::optional<Color> color;
};

TEST(ParseHexColor, ReadsSixOrEightDigitsAndNothingElse) {
  // Each pair of hex digits is divided by 255, so "88" gives 136 / 255. With six digits alpha is
  // 1.
  const ColorCase cases[] = {
      {"#ff8800", Color{1, 136 / 255.0f, 0, 1}},
      {"#FF880080", Color{1, 136 / 255.0f, 0, 128 / 255.0f}},
      {"#00000000", Color{0, 0, 0, 0}},
      {"#aBcDeF", Color{171 / 255.0f, 205 / 255.0f, 239 / 255.0f, 1}},
      {"", std::nullopt},
      {"#", std::nullopt},
      {"ff8800", std::nullopt},
      {"#ff880", std::nullopt},
      {"#ff88000", std::nullopt},
      {"#ff8800800", std::nullopt},
      {"#gg8800", std::nullopt},
      {"#ff 800", std::nullopt},
      {"#-f8800", std::nullopt},
      {"#+f8800", std::nullopt},
      {"ff8800ff#", std::nullopt},
  };
  for (const ColorCase& c : cases) EXPECT_EQ(engine::parseHexColor(c.text), c.color) << c.text;
}

}  // namespace
