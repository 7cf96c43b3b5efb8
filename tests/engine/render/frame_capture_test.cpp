/*
 * Saves frames through FrameCapture and compares the PNG read back with the picture the fixture's
 * renderer drew. The same scene is captured without a prepared FramePixels, with one of the right
 * size and with one of another size, and the results must agree. A second test covers the buffer
 * itself.
 */
#include "engine/platform/frame_capture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/sdl_ptr.h"
#include "tests/engine/render/render_fixture.h"

namespace engine::test {
namespace {

Image readPng(const std::filesystem::path& file) {
  SdlSurfacePtr loaded(IMG_Load(file.string().c_str()));
  // An empty Image differs from a drawn frame, so a file that fails to load fails the comparison.
  if (!loaded) return {};
  SdlSurfacePtr rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
  Image img;
  img.width = rgba->w;
  img.height = rgba->h;
  for (int y = 0; y < rgba->h; ++y) {
    // Rows are pitch bytes apart, which may be more than 4 * w.
    const auto* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
    for (int x = 0; x < rgba->w; ++x)
      img.pixels.push_back({row[4 * x], row[4 * x + 1], row[4 * x + 2], row[4 * x + 3]});
  }
  return img;
}

using FrameCaptureTest = RenderFixture;

// A capture drawing into a frame made ahead writes the picture it would have drawn into its
// own; one made ahead at another size is passed over.
TEST_F(FrameCaptureTest, AFrameMadeAheadGivesTheSamePicture) {
  sprite("red", {-2, 0, 0}, {2, 2});
  sprite("green", {3, 1, 0}, {1.5f, 3});
  const Image drawn = frame();
  ASSERT_FALSE(changedPixels(drawn, kBackground).empty());

  struct Case {
    const char* name;
    int aheadW, aheadH;  // 0: none made ahead
  };
  // The last case is one row too tall, the smallest mismatch in height.
  for (const Case c :
       {Case{"own.png", 0, 0}, Case{"ahead.png", kW, kH}, Case{"other.png", kW, kH + 1}}) {
    SCOPED_TRACE(c.name);
    auto& capture = engine.addModule(std::make_unique<FrameCapture>(
        engine, assets, kW, kH,
        c.aheadW ? std::make_unique<FramePixels>(c.aheadW, c.aheadH) : nullptr));
    capture.setDrawing(true);
    engine.frame(1 / 60.0f);
    const auto file = art.dir() / c.name;
    capture.save(file);
    EXPECT_TRUE(readPng(file) == drawn);
    // Switched off so that this capture does not go on drawing during the next case's frame.
    capture.setDrawing(false);
  }
}

TEST(FramePixelsTest, ComeClearedAndABadSizeHasNoRoom) {
  FramePixels pixels(33, 7);
  // ready() comes before data() is read; the loop then covers 33 * 7 * 4 = 924 bytes.
  pixels.ready();
  ASSERT_NE(pixels.data(), nullptr);
  for (int i = 0; i < 33 * 7 * 4; ++i) ASSERT_EQ(pixels.data()[i], 0) << i;
  EXPECT_EQ(FramePixels(0, 7).data(), nullptr);
  EXPECT_EQ(FramePixels(5, -1).data(), nullptr);
}

}  // namespace
}  // namespace engine::test
