// Larger text: how far scaleText grows a text command, and that whatever fitted its box at its
// own size still fits once grown.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/draw/text_fit.h"

namespace engine {
namespace {

// A font whose letters are half as wide as they are tall.
Vec2 extent(const DrawCommand& c, int pixels, int /*wrap*/) {
  return {static_cast<float>(c.text.size()) * static_cast<float>(pixels) * 0.5f,
          static_cast<float>(pixels)};
}

DrawCommand text(std::string words, Rect box, float pixels, bool shrink) {
  DrawCommand c;
  c.kind = DrawCommand::Kind::Text;
  c.text = std::move(words);
  c.rect = box;
  c.fontPixels = pixels;
  c.shrinkToFit = shrink;
  return c;
}

TEST(TextScale, GrowsALineAsFarAsItsBoxIsHigh) {
  struct Case {
    const char* name;
    DrawCommand c;
    float scale;
    float expected;
  };
  DrawCommand wrapped = text("many words", {0, 0, 100, 40}, 40, true);
  wrapped.wordWrap = true;
  DrawCommand picture = text("", {0, 0, 100, 40}, 40, false);
  picture.kind = DrawCommand::Kind::Texture;
  const std::vector<Case> cases{
      {"roomy", text("Score", {0, 0, 400, 200}, 40, false), 1.5f, 60},
      {"heldByTheBox", text("Score", {0, 0, 400, 58.5f}, 40, false), 1.5f, 50},
      {"boxSmallerThanTheText", text("Score", {0, 0, 400, 20}, 40, false), 1.5f, 40},
      {"noBoxHeight", text("Score", {0, 0, 400, 0}, 40, false), 1.5f, 60},
      {"twoLines", text("Two\nlines", {0, 0, 400, 50}, 40, false), 1.5f, 60},
      {"wrapped", wrapped, 1.5f, 60},
      {"scaleOne", text("Score", {0, 0, 400, 20}, 40, true), 1, 40},
      {"notText", picture, 1.5f, 40},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    DrawCommand c = k.c;
    scaleText(c, k.scale);
    EXPECT_NEAR(c.fontPixels, k.expected, 1e-3);
    EXPECT_FLOAT_EQ(c.minFontPixels,
                    k.scale != 1 && c.shrinkToFit && k.c.kind == DrawCommand::Kind::Text
                        ? k.c.fontPixels / 2
                        : 0);
  }
}

TEST(TextScale, ACentredShrinkingLineKeepsFurtherFromItsSides) {
  struct Case {
    const char* name;
    TextAnchor alignment;
    bool shrink;
    Rect expected;
  };
  const Rect box{100, 0, 400, 200};
  const std::vector<Case> cases{
      {"centred", TextAnchor::MiddleCenter, true, {120, 0, 360, 200}},  // 20 more on each side
      {"upperCentred", TextAnchor::UpperCenter, true, {120, 0, 360, 200}},
      {"left", TextAnchor::MiddleLeft, true, box},  // its start stays where it was
      {"notShrinking", TextAnchor::MiddleCenter, false, box},
      {"aSmallButtonsSign", TextAnchor::MiddleCenter, true, {100, 0, 200, 200}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const bool small = std::string(k.name) == "aSmallButtonsSign";
    DrawCommand c = text(small ? "+" : "Reset", small ? Rect{100, 0, 200, 200} : box, 40, k.shrink);
    c.alignment = k.alignment;
    scaleText(c, 1.5f);
    EXPECT_EQ(c.rect, k.expected);
  }
}

TEST(TextScale, WhatFittedAtItsOwnSizeStillFitsGrown) {
  // Each fits its box at 40 pixels, two only once shrunk; grown by half, each still fits its
  // box, with the air a line keeps at its ends.
  const std::vector<DrawCommand> texts{
      text("short", {0, 0, 400, 200}, 40, true),
      text("a longer label!", {0, 0, 300, 200}, 40, true),
      text("a long label that shrank a lot", {0, 0, 350, 200}, 40, true),
  };
  for (const DrawCommand& own : texts) {
    SCOPED_TRACE(own.text);
    const int before = fittedTextPixels(own, extent);
    ASSERT_LE(extent(own, before, 0).x, own.rect.width - 0.5f * 40);
    DrawCommand grown = own;
    scaleText(grown, 1.5f);
    const int after = fittedTextPixels(grown, extent);
    EXPECT_LE(extent(grown, after, 0).x, grown.rect.width - 0.5f * 60) << after;
    EXPECT_GE(after, 20);  // never below half its own size
  }
}

}  // namespace
}  // namespace engine
