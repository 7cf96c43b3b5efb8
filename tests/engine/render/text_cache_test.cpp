#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include <memory>
#include <utility>

#include "engine/core/log.h"
#include "engine/render/font_library.h"
#include "engine/render/sdl_ptr.h"
#include "engine/render/text_cache.h"

namespace engine::test {
namespace {

/// A text cache on SDL's software renderer, with a font library of its own.
class TextCacheTest : public ::testing::Test {
 protected:
  SdlSurfacePtr surface{SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32)};
  SdlRendererPtr sdl{SDL_CreateSoftwareRenderer(surface.get())};
  FontLibrary fonts{std::make_shared<Log>()};
  TextCache texts{sdl.get(), fonts};

  /// Opens enough other sizes that every font not used since closes.
  void crowdOut(int firstSize) {
    for (int i = 0; i < static_cast<int>(FontLibrary::kMaxOpenFonts); ++i)
      (void)fonts.font("", firstSize + i);
  }
};

TEST_F(TextCacheTest, AClosedFontTakesItsTextsAlongAndOthersStay) {
  (void)texts.get(fonts.font("", 20), "Level 1", 0);
  (void)texts.get(fonts.font("", 20), "two\nlines", 0);
  ASSERT_EQ(texts.size(), 2u);
  crowdOut(300);
  EXPECT_EQ(texts.size(), 0u) << "texts of a closed font are gone at once";

  TTF_Font* kept = fonts.font("", 30);
  (void)texts.get(kept, "kept", 0);
  for (int px = 400; px < 400 + 2 * static_cast<int>(FontLibrary::kMaxOpenFonts); ++px) {
    (void)fonts.font("", px);
    ASSERT_EQ(fonts.font("", 30), kept);
  }
  EXPECT_EQ(texts.size(), 1u);
}

// Closing fonts and opening others lets a new font land where an old one was; its text must
// be rendered with the new font, never taken from the old one's entries.
TEST_F(TextCacheTest, TextAfterFontsCameAndWentHasTheHeightOfItsOwnFont) {
  for (int round = 0; round < 2; ++round) {
    for (int px = 8; px <= 120; ++px) {
      TTF_Font* f = fonts.font("", px);
      const TextCache::Raster r = texts.get(f, "Hg", 0);
      int w = 0, h = 0;
      ASSERT_EQ(TTF_SizeUTF8(f, "Hg", &w, &h), 0);
      ASSERT_NE(r.texture, nullptr) << px;
      ASSERT_EQ(std::make_pair(r.width, r.height), std::make_pair(w, h))
          << px << " px, round " << round;
      ASSERT_NEAR(r.height, 1.17 * px, 0.05 * px + 2) << px;
    }
    ASSERT_LE(texts.size(), FontLibrary::kMaxOpenFonts);
  }
}

}  // namespace
}  // namespace engine::test
