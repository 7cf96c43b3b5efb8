/*
 * Asks a FontLibrary for many pixel sizes in turn and checks that it keeps a bounded number of
 * fonts open while still handing back the right size. A CloseListener records the pointers of
 * fonts being closed, which the tests weigh against openFonts() and the heights SDL_ttf reports.
 * The last test lets its listener go out of scope first and then forces more closing.
 */
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <memory>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/font_library.h"

namespace engine::test {
namespace {

class FontLibraryCapTest : public ::testing::Test {
 protected:
  FontLibrary fonts{std::make_shared<Log>()};
  std::vector<TTF_Font*> closed;
  // Declared last, so it is destroyed first: its callback writes to closed and it is attached to
  // fonts, and both must outlive it.
  FontLibrary::CloseListener listener{fonts, [this](TTF_Font* f) { closed.push_back(f); }};
};

TEST_F(FontLibraryCapTest, EverySizeUpToTheMaxKeepsTheOpenFontsBounded) {
  for (int px = 1; px <= FontLibrary::kMaxPixels; ++px) {
    TTF_Font* f = fonts.font("", px);
    ASSERT_NE(f, nullptr);
    ASSERT_LE(fonts.openFonts(), FontLibrary::kMaxOpenFonts) << px;
    // The font is the size asked for, not the size of some font kept from before.
    ASSERT_NEAR(TTF_FontHeight(f), 1.17 * px, 0.05 * px + 2) << px;
  }
  EXPECT_EQ(fonts.openFonts(), FontLibrary::kMaxOpenFonts);
  // Each size opened once (16, the default's, was open from the start) and all but the last closed.
  EXPECT_EQ(closed.size(), FontLibrary::kMaxPixels - FontLibrary::kMaxOpenFonts);
}

TEST_F(FontLibraryCapTest, TheFontInUseStaysOpenWhileOthersComeAndGo) {
  TTF_Font* title = fonts.font("", 48);
  for (int px = 100; px < 100 + 3 * static_cast<int>(FontLibrary::kMaxOpenFonts); ++px) {
    (void)fonts.font("", px);
    ASSERT_EQ(fonts.font("", 48), title) << "a font used every time never closes";
  }
  // These fonts are already closed, so their pointers may be compared but not used.
  for (TTF_Font* f : closed) EXPECT_NE(f, title);
  EXPECT_FALSE(closed.empty());
}

TEST_F(FontLibraryCapTest, AClosedFontIsOpenedAnewWhenAskedForAgain) {
  (void)fonts.font("", 40);
  for (int px = 200; px < 200 + static_cast<int>(FontLibrary::kMaxOpenFonts); ++px)
    (void)fonts.font("", px);
  ASSERT_FALSE(closed.empty());
  TTF_Font* again = fonts.font("", 40);
  ASSERT_NE(again, nullptr);
  // The new font may reuse an old address, so its height is checked: 1.17 * 40 is about 47.
  EXPECT_NEAR(TTF_FontHeight(again), 47, 2);
}

TEST(FontLibraryListenerTest, AListenerThatIsGoneHearsNothing) {
  FontLibrary fonts(std::make_shared<Log>());
  int heard = 0;
  {
    FontLibrary::CloseListener listener(fonts, [&](TTF_Font*) { ++heard; });
    for (int px = 1; px <= static_cast<int>(FontLibrary::kMaxOpenFonts) + 1; ++px)
      (void)fonts.font("", px);
  }
  const int before = heard;
  EXPECT_GT(before, 0);
  for (int px = 500; px < 520; ++px) (void)fonts.font("", px);
  EXPECT_EQ(heard, before);
}

}  // namespace
}  // namespace engine::test
