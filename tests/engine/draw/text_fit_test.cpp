/*
 * Checks how far a text shrinks to fit its box, and that texts of one group end up at one size.
 * The fitting functions take the measure as an argument, so the tests pass a simple font whose
 * widths can be worked out by hand: letters times pixels, halved. A second, separate check of the
 * fit judges results where no exact size is expected.
 */
#include "engine/draw/text_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace engine {
namespace {

// A font whose letters are half as wide as they are tall; wrapped text breaks anywhere.
Vec2 extent(const DrawCommand& c, int pixels, int wrap) {
  const float width = static_cast<float>(c.text.size()) * static_cast<float>(pixels) * 0.5f;
  if (wrap <= 0) return {width, static_cast<float>(pixels)};
  // Empty text has no width but still counts as one line.
  const float lines = std::max(1.0f, std::ceil(width / static_cast<float>(wrap)));
  return {std::min(width, static_cast<float>(wrap)), lines * static_cast<float>(pixels)};
}

DrawCommand text(std::string words, Rect box, float pixels, std::string group = {}) {
  DrawCommand c;
  c.kind = DrawCommand::Kind::Text;
  c.text = std::move(words);
  c.rect = box;
  c.fontPixels = pixels;
  c.shrinkToFit = true;
  c.fitGroup = std::move(group);
  return c;
}

/// Whether the text fits its box at `pixels`, as the fit measures it.
bool fits(const DrawCommand& c, int pixels) {
  // Wrapped text is judged by height, a single line by width less half its full size. Fifteen
  // letters in a box of 300 have 280 to use: at 40 pixels they take 300, at 37 they take 277.5 and
  // fit.
  if (c.wordWrap)
    return extent(c, pixels, static_cast<int>(c.rect.width)).y <= c.rect.height + 0.5f;
  return extent(c, pixels, 0).x <= c.rect.width - 0.5f * std::round(c.fontPixels);
}

TEST(TextFit, ATextShrinksUntilItFitsButNotBelowHalf) {
  struct Case {
    const char* name;
    DrawCommand c;
    int expected;  // 0: smaller than its size, and fitting
  };
  // At 40 pixels the twenty letters take 400, two lines of 200, which stand 80 high in a box of
  // 60; at 30 they still take two lines, 60 high.
  DrawCommand wrapped = text("twenty letters here.", {0, 0, 200, 60}, 40);
  wrapped.wordWrap = true;
  DrawCommand fixed = text("far too long for its box", {0, 0, 100, 40}, 40);
  fixed.shrinkToFit = false;
  const std::vector<Case> cases{
      {"fitsAlready", text("short", {0, 0, 400, 60}, 40), 40},
      {"tooWide", text("a longer label!", {0, 0, 300, 60}, 40), 0},
      {"farTooWide", text("a very very long label indeed", {0, 0, 100, 60}, 40), 20},
      {"wrappedTooTall", wrapped, 0},
      {"notShrinking", fixed, 40},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const int got = fittedTextPixels(k.c, extent);
    if (k.expected > 0) {
      EXPECT_EQ(got, k.expected);
    } else {
      EXPECT_LT(got, 40);
      EXPECT_GE(got, 20);
      EXPECT_TRUE(fits(k.c, got));
    }
  }
}

TEST(TextFit, TheTextsOfAGroupShareTheSmallestSize) {
  DrawList list;
  list.commands.push_back(text("Effects", {0, 0, 400, 60}, 40, "names"));
  list.commands.push_back(text("Volume de la musique", {0, 80, 400, 60}, 40, "names"));
  list.commands.push_back({});  // a picture between them
  list.commands.push_back(text("Langue", {0, 160, 400, 60}, 40, "names"));
  list.commands.push_back(text("100%", {500, 0, 200, 60}, 40));           // on its own
  list.commands.push_back(text("Back", {500, 80, 300, 60}, 40, "foot"));  // another group
  // The box is narrower than the 20 pixels kept free at this size, so if this text counted it
  // would pull the whole group down.
  list.commands.push_back(text("", {0, 240, 10, 60}, 40, "names"));       // no words: no say

  const std::vector<int> sizes = fittedTextSizes(list, extent);
  ASSERT_EQ(sizes.size(), list.commands.size());
  // Twenty letters take 400 at 40 pixels, but the box leaves 380, so this name sets the group's
  // size.
  const int longest = fittedTextPixels(list.commands[1], extent);
  ASSERT_LT(longest, 40) << "the long name has to shrink";
  EXPECT_EQ(sizes[0], longest);
  EXPECT_EQ(sizes[1], longest);
  // What is not text gets 0 but keeps its place, so sizes and commands share an index.
  EXPECT_EQ(sizes[2], 0);
  EXPECT_EQ(sizes[3], longest);
  EXPECT_EQ(sizes[4], 40);
  EXPECT_EQ(sizes[5], 40);
}

}  // namespace
}  // namespace engine
