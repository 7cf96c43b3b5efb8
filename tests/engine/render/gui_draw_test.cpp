/*
 * Draws GUI command lists through the engine and checks the resulting pixels: fills, pictures,
 * draw order, clipping, and text with its anchors, wrapping, colour and fonts. Most tests build a
 * DrawList, hand it to the fixture's draw, and compare single pixels or the bounding box of
 * everything that differs from the background. The last tests question FontLibrary directly and
 * tie its measurements to what is drawn. Text checks use tolerances, because letters do not fill
 * the line box they are laid out in.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/draw/draw_list.h"
#include "engine/render/font_library.h"
#include "tests/engine/render/render_fixture.h"

namespace engine::test {
namespace {

/// Draws a list over a frame of plain background.
class GuiDrawTest : public RenderFixture {
 protected:
  // The module keeps only a pointer to the list, so the list must live until the frame has run.
  // Each call sets it anew, which lets a test draw several lists in turn.
  Image draw(const DrawList& list) {
    onScreen.list = &list;
    engine.frame(1 / 60.0f);
    return renderer.readPixels();
  }
  // The engine takes ownership of the module; this reference is how the tests give it their list.
  ListOnScreen& onScreen = engine.addModule(std::make_unique<ListOnScreen>());
  static DrawCommand text(std::string s, Rect r, TextAnchor anchor = TextAnchor::UpperLeft,
                          float pixels = 20) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::Text;
    c.text = std::move(s);
    c.rect = r;
    c.font = FontLibrary::kDefaultPattern;
    c.fontPixels = pixels;
    c.alignment = anchor;
    return c;
  }
  // A box's right and bottom are its last changed pixels, while a rectangle's far edge is one past
  // its last. With x 40 and width 220 the edge is 260, so 259 still counts as inside.
  static bool inside(const Box& b, const Rect& r) {
    return b.left >= int(r.x) && b.top >= int(r.y) && b.right < int(r.x + r.width) &&
           b.bottom < int(r.y + r.height);
  }
};

TEST_F(GuiDrawTest, FillRectAndPictureFillTheirRectsOnly) {
  DrawList list;
  DrawCommand fill;
  fill.kind = DrawCommand::Kind::FillRect;
  fill.rect = {10, 10, 40, 20};
  fill.color = {0, 1, 0, 1};
  list.commands.push_back(fill);
  DrawCommand pic;
  pic.kind = DrawCommand::Kind::Texture;
  pic.rect = {100, 20, 60, 40};  // stretched: the square picture fills a 3:2 rectangle
  pic.texture = assets.get<Texture>("red");
  list.commands.push_back(pic);

  const Image img = draw(list);
  // The fill covers columns 10 to 49 and rows 10 to 29: both corner pixels are green, and the next
  // column and the next row are already background.
  EXPECT_EQ(img.at(10, 10), kGreen);
  EXPECT_EQ(img.at(49, 29), kGreen);
  EXPECT_EQ(img.at(50, 20), kBackground);
  EXPECT_EQ(img.at(30, 30), kBackground);
  // The picture covers columns 100 to 159 and rows 20 to 59. It is sampled one pixel inside its
  // corners and a little outside its edges, so the border pixels themselves are left open.
  EXPECT_EQ(img.at(101, 21), kRed);
  EXPECT_EQ(img.at(158, 58), kRed);
  EXPECT_EQ(img.at(162, 40), kBackground);
  EXPECT_EQ(img.at(130, 62), kBackground);
  EXPECT_EQ(img.at(98, 40), kBackground);
}

TEST_F(GuiDrawTest, LaterCommandsDrawOverEarlierOnes) {
  DrawList list;
  DrawCommand a;
  a.kind = DrawCommand::Kind::FillRect;
  a.rect = {0, 0, 100, 100};
  a.color = {1, 0, 0, 1};
  DrawCommand b = a;
  b.rect = {50, 50, 100, 100};
  b.color = {0, 1, 0, 1};
  list.commands = {a, b};
  const Image img = draw(list);
  EXPECT_EQ(img.at(25, 25), kRed);
  // This pixel lies in the square from 50 to 99 that both fills cover, so its colour tells which
  // was drawn last.
  EXPECT_EQ(img.at(75, 75), kGreen);
}

// The GUI lists draw on the whole output whatever its shape; no part of it is clipped away.
// A wrapped text keeps to its own rectangle, and the clip it needs is gone again after it.
TEST_F(GuiDrawTest, OnEveryShapeTheListDrawsOnTheWholeOutput) {
  // Roughly a standard screen, an upright one and a very wide one.
  for (const auto& [w, h] : {std::pair{240, 180}, {180, 320}, {480, 180}}) {
    engine.platform().viewport = Viewport::fit(w, h);
    // The fixture's renderer has its own output, so each shape gets a renderer of its size, which
    // is told to render after the engine's frame.
    auto other = Renderer::offscreen(engine, assets, w, h);
    const auto fw = static_cast<float>(w), fh = static_cast<float>(h);
    DrawList list;
    DrawCommand pic;  // a full-screen picture, as the loading screen draws its backdrop
    pic.kind = DrawCommand::Kind::Texture;
    pic.rect = {0, 0, fw, fh};
    pic.texture = assets.get<Texture>("red");
    list.commands.push_back(pic);
    // The rectangle is 12 pixels high and the text is 20 pixels in size, so even its first line
    // needs clipping at the bottom.
    DrawCommand wrapped = text("a wrapped line long enough to break", {0, 0, fw, 12});
    wrapped.wordWrap = true;
    wrapped.color = {0, 1, 0, 1};
    list.commands.push_back(wrapped);
    DrawCommand fill;  // after the wrapped text: no clip of its left behind
    fill.kind = DrawCommand::Kind::FillRect;
    fill.rect = {0, fh - 10, fw, 10};
    fill.color = {0, 0, 1, 1};
    list.commands.push_back(fill);

    onScreen.list = &list;
    engine.frame(1 / 60.0f);
    other->render();
    const Image img = other->readPixels();
    const std::string shape = std::to_string(w) + "x" + std::to_string(h);
    // Points below the text's 12 rows and above the blue bar's 10, at both side edges and in the
    // middle, where only the picture may show.
    for (const auto& [x, y] : {std::pair{0, 14}, {w - 1, 14}, {w / 2, h / 2}, {w - 1, h - 11}})
      EXPECT_EQ(img.at(x, y), kRed) << shape << " at " << x << "," << y;
    for (const auto& [x, y] : {std::pair{0, h - 1}, {w - 1, h - 1}, {w / 2, h - 5}})
      EXPECT_EQ(img.at(x, y), (Rgba{0, 0, 255, 255})) << shape << " at " << x << "," << y;
    bool textShows = false, textSpills = false;  // green letters: in the top 12 rows only
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // The picture and the bar have no green at all, so this picks out letters; the thresholds
        // leave out their faint, blended edges.
        const bool green = img.at(x, y).g > 128 && img.at(x, y).r < 128;
        (y < 12 ? textShows : textSpills) |= green;
      }
    // Without this, text that was not drawn at all would pass the check for spilling.
    EXPECT_TRUE(textShows) << shape;
    EXPECT_FALSE(textSpills) << shape;
  }
}

// --- text -------------------------------------------------------------------------------------

struct AnchorCase {
  TextAnchor anchor;
  int column, row;  // 0 left/upper, 1 centre/middle, 2 right/lower
};

// GuiDrawTest already brings in the test base class, so only the parameter interface is added;
// TestWithParam would bring in that base a second time.
class TextAnchorTest : public GuiDrawTest, public ::testing::WithParamInterface<AnchorCase> {};

TEST_P(TextAnchorTest, TextSitsInItsRectAtTheAnchor) {
  constexpr int x = 40, y = 30, w = 220, h = 120;
  DrawList list;
  list.commands.push_back(text("Hello", {x, y, w, h}, GetParam().anchor, 24));
  const Image img = draw(list);
  const Box b = changedPixels(img, kBackground);
  ASSERT_FALSE(b.empty());
  EXPECT_TRUE(inside(b, {x, y, w, h}));
  // Side bearings and the space above capitals and below the baseline are a few pixels; the
  // far sides are well away.
  switch (GetParam().column) {
    // Each outer column is checked from both sides: the near gap is small, and over 100 of the 220
    // pixels stay free on the far side, so centred text cannot pass.
    case 0:
      EXPECT_LE(b.left - x, 4);
      EXPECT_GT(x + w - b.right, 100);
      break;
    case 1:
      EXPECT_NEAR(b.centreX(), x + w / 2.0, 3);
      break;
    default:
      // The 1 is there because b.right is the last inked column: text touching the edge gives a
      // gap of 0.
      EXPECT_LE(x + w - 1 - b.right, 4);
      EXPECT_GT(b.left - x, 100);
  }
  switch (GetParam().row) {
    case 0:
      EXPECT_LE(b.top - y, 9);
      EXPECT_GT(y + h - b.bottom, 60);
      break;
    case 1:
      EXPECT_NEAR(b.centreY(), y + h / 2.0, 5);
      break;
    default:
      EXPECT_LE(y + h - 1 - b.bottom, 9);
      EXPECT_GT(b.top - y, 60);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Anchors, TextAnchorTest,
    ::testing::Values(AnchorCase{TextAnchor::UpperLeft, 0, 0}, AnchorCase{TextAnchor::UpperCenter, 1, 0},
                      AnchorCase{TextAnchor::UpperRight, 2, 0}, AnchorCase{TextAnchor::MiddleLeft, 0, 1},
                      AnchorCase{TextAnchor::MiddleCenter, 1, 1}, AnchorCase{TextAnchor::MiddleRight, 2, 1},
                      AnchorCase{TextAnchor::LowerLeft, 0, 2}, AnchorCase{TextAnchor::LowerCenter, 1, 2},
                      AnchorCase{TextAnchor::LowerRight, 2, 2}));

// The rectangle spans 150 to 210, so its centre is 180. The ink must pass both edges and still
// balance around that centre.
TEST_F(GuiDrawTest, ALineLongerThanItsRectOverflowsAroundItsAnchor) {
  const Rect r{150, 50, 60, 30};
  DrawList list;
  list.commands.push_back(text("WWWWW", r, TextAnchor::MiddleCenter, 30));
  const Box b = changedPixels(draw(list), kBackground);
  ASSERT_FALSE(b.empty());
  EXPECT_LT(b.left, 150) << "centred text runs out on both sides";
  EXPECT_GT(b.right, 210);
  EXPECT_NEAR((b.left + b.right) / 2.0, 180, 3);
}

TEST_F(GuiDrawTest, WordWrapBreaksLinesToTheRectWidth) {
  // The last column inside the rectangle, 109 - 1 = 108, to be compared with a box's inclusive
  // right side.
  constexpr int right = 20 + 90 - 1;
  const Rect r{20, 20, 90, 150};
  DrawCommand c = text("one two three four five", r, TextAnchor::UpperLeft, 20);
  DrawList list;
  list.commands.push_back(c);
  const Box oneLine = changedPixels(draw(list), kBackground);
  c.wordWrap = true;
  // Replaces the unwrapped command; adding to it would leave the long line in the picture and
  // spoil the box.
  list.commands = {c};
  const Box wrapped = changedPixels(draw(list), kBackground);
  ASSERT_FALSE(wrapped.empty());
  EXPECT_GT(oneLine.right, right) << "unwrapped, a line runs past its rectangle";
  EXPECT_LE(wrapped.right, right) << "wrapped text stays inside";
  // Compares ink heights, so it holds only if the five words were spread over several lines.
  EXPECT_GT(wrapped.bottom - wrapped.top, 3 * (oneLine.bottom - oneLine.top));
}

TEST_F(GuiDrawTest, TextHasItsColour) {
  DrawCommand c = text("Solid", {10, 10, 200, 60}, TextAnchor::UpperLeft, 40);
  c.color = {1, 0, 0, 1};
  DrawList list;
  list.commands.push_back(c);
  const Image img = draw(list);
  int red = 0;
  for (const Rgba& p : img.pixels) {
    if (p == kRed) ++red;
    // Smoothed edges mix red with the background, which can lower the green but not raise it above
    // the background's own.
    EXPECT_LE(p.g, kBackground.g) << "only red over the background";
  }
  // Counts only pixels of pure red, so the colour must reach full strength inside the letters.
  EXPECT_GT(red, 100);
}

TEST_F(GuiDrawTest, UnknownFontLogsOnceAndDrawsWithTheDefault) {
  DrawCommand c = text("Hello", {10, 10, 200, 60});
  c.font = "No Such Candy Font:style=Bold";
  DrawList list;
  // Two commands in each of two frames use the unknown font four times, and still only one line
  // may be logged.
  list.commands = {c, c};
  const Box b = changedPixels(draw(list), kBackground);
  draw(list);
  EXPECT_FALSE(b.empty());
  const auto& lines = renderer.diagnostics().lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("No Such Candy Font"), std::string::npos);
}

// A window dragged taller asks for a new size every frame, so fonts close and open meanwhile.
TEST_F(GuiDrawTest, TextDrawnAgainAfterManyOtherSizesIsTheSame) {
  DrawList list;
  list.commands.push_back(text("Hello", {10, 10, 300, 100}, TextAnchor::UpperLeft, 32));
  const Image first = draw(list);
  // Asks for twice as many sizes as kMaxOpenFonts, starting just above 32, so the first font
  // cannot stay open if that limit is kept.
  for (int px = 33; px < 33 + 2 * static_cast<int>(FontLibrary::kMaxOpenFonts); ++px) {
    DrawList other;
    other.commands.push_back(
        text("Hello", {10, 10, 300, 160}, TextAnchor::UpperLeft, static_cast<float>(px)));
    const Box b = changedPixels(draw(other), kBackground);
    // Capitals are about 0.73 of the font size: at 40 pixels that is 29.2, give or take 4. The 1
    // turns inclusive edges into a height.
    ASSERT_NEAR(b.bottom - b.top + 1, 0.73 * px, 0.05 * px + 2) << "cap height at " << px << " px";
  }
  // No tolerance here: the same font opened again must give the same pixels.
  EXPECT_TRUE(draw(list).pixels == first.pixels);
}

// --- measuring --------------------------------------------------------------------------------

// The GUI lays its text out with this measure.
TEST_F(GuiDrawTest, MeasureIsTheRealFontAtThatSize) {
  FontLibrary fonts(std::make_shared<Log>());
  const std::string font = FontLibrary::kDefaultPattern;
  const Vec2 hello = fonts.measure("Hello", font, 32);
  EXPECT_NEAR(hello.y, 38, 3);  // DejaVu Sans: ascent plus descent is about 1.17 em
  EXPECT_GT(hello.x, 60);
  EXPECT_LT(hello.x, 110);
  // Width adds up along a line and, further down, grows in step with the font size; the small
  // allowances leave room for rounding and spacing.
  EXPECT_NEAR(fonts.measure("HelloHello", font, 32).x, 2 * hello.x, 2);
  EXPECT_GT(fonts.measure("Hello\nHello", font, 32).y, 1.8f * hello.y);
  EXPECT_NEAR(fonts.measure("Hello", font, 64).x, 2 * hello.x, 4);

  // The measure matches what is drawn.
  DrawList list;
  list.commands.push_back(text("Hello", {10, 10, 300, 100}, TextAnchor::UpperLeft, 32));
  const Box b = changedPixels(draw(list), kBackground);
  // The ink leaves out the blank space at either side of the word, so it may differ from the
  // measured width by a few pixels.
  EXPECT_NEAR(b.right - b.left + 1, static_cast<double>(hello.x), 5);
}

TEST(FontLibraryTest, FontThatIsNotThereNamesThePatternAndTheFileOffered) {
  const std::string pattern = "No Such Candy Font:style=Bold";
  try {
    (void)FontLibrary::locate(pattern);
    FAIL() << "found a font that does not exist";
  } catch (const std::runtime_error& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find(pattern), std::string::npos) << what;
    EXPECT_NE(what.find(".ttf"), std::string::npos) << what;
  }
  // An unknown font in a draw command falls back to the default, but an unknown default has
  // nothing to fall back on, so construction itself throws.
  EXPECT_THROW(FontLibrary(std::make_shared<Log>(), pattern), std::runtime_error);
  EXPECT_NE(FontLibrary::locate(FontLibrary::kDefaultPattern).find("DejaVuSans-Bold.ttf"), std::string::npos);
}

}  // namespace
}  // namespace engine::test
