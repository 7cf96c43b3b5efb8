/*
 * Checks which raster sizes the texture cache picks and how seldom pictures are rasterised. The
 * bucket test calls the rounding function alone. The others draw whole frames through the render
 * fixture, and two of them compare the renderer's running count of rasterisations with a number
 * worked out from the sprites' sizes. The last draws one scene in two separate engines, one after
 * the other, that share nothing but the cache folder: the first run fills it and the second has to
 * give the same pixels from it.
 */
#include "engine/render/texture_cache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <set>
#include <tuple>

#include "tests/engine/render/render_fixture.h"

namespace engine::test {
namespace {

TEST(TextureCacheBucketTest, RoundsUpByAtMostAQuarterWithFourStepsPerOctave) {
  EXPECT_EQ(TextureCache::bucket(1), 16);
  EXPECT_EQ(TextureCache::bucket(16), 16);
  // Between 16 and 32 the steps are 4 apart, between 128 and 256 they are 32 apart, so 17 becomes
  // 20 and 129 becomes 160. 1080 is less than one step of 256 past 1024 and becomes 1280.
  EXPECT_EQ(TextureCache::bucket(17), 20);
  EXPECT_EQ(TextureCache::bucket(128), 128);
  EXPECT_EQ(TextureCache::bucket(129), 160);
  EXPECT_EQ(TextureCache::bucket(1080), 1280);
  // Past the cap the result is smaller than the size asked for, so rounding up holds only up to
  // kMaxSide.
  EXPECT_EQ(TextureCache::bucket(TextureCache::kMaxSide + 5), TextureCache::kMaxSide);
  std::set<int> seen;
  for (int s = 17; s <= 4096; ++s) {
    const int b = TextureCache::bucket(s);
    ASSERT_GE(b, s);
    ASSERT_LE(b, s * 5 / 4 + 1) << s;
    ASSERT_EQ(TextureCache::bucket(b), b) << "a bucket is its own bucket";
    seen.insert(b);
  }
  EXPECT_EQ(seen.size(), 8u * 4u);  // 32 .. 4096: eight octaves
}

using TextureCachingTest = RenderFixture;

TEST_F(TextureCachingTest, SteadySpritesRasteriseOnceEachSize) {
  for (int i = 0; i < 5; ++i) sprite("red", {static_cast<float>(i) - 2, 0, 0});
  sprite("red", {0, 2, 0}, {2, 2});
  for (int i = 0; i < 10; ++i) frame();
  // Six sprites over ten frames, but two sizes: the five small ones share a raster and the large
  // one has its own.
  EXPECT_EQ(renderer.rasterisations(), 2);
}

TEST_F(TextureCachingTest, AGrowingSpriteDoesNotRasteriseEveryFrame) {
  Object& o = sprite("red", {});
  auto* s = o.getComponent<Sprite>();
  for (int i = 0; i < 120; ++i) {
    s->size = {1 + 0.05f * static_cast<float>(i), 1 + 0.05f * static_cast<float>(i)};  // 18 .. 125 px
    const Image img = frame();
    ASSERT_EQ(img.at(160, 90), kRed);
    // Half the width in pixels, cut to a whole number. At 65.7 px the bucket is 80: a raster
    // copied unscaled would reach 40 px from the centre and colour the probe at 34.
    const int edge = static_cast<int>(s->size.x * kPixelsPerUnit / 2);
    ASSERT_EQ(img.at(160 + edge + 2, 90), kBackground) << "drawn at its size, frame " << i;
  }
  // From 18 to 125 px the buckets are 20, 24, 28, 32, 40, 48, 56, 64, 80, 96, 112 and 128: twelve,
  // which leaves three.
  EXPECT_LE(renderer.rasterisations(), 15);  // the buckets of ~3 octaves, and a few exact
  // Once it holds still it gets a raster of its exact size.
  const long before = renderer.rasterisations();
  for (int i = 0; i < 12; ++i) frame();
  EXPECT_EQ(renderer.rasterisations(), before + 1);
  EXPECT_EQ(frame().at(160 + 60, 90), kRed);
}

// A raster kept on disk comes back as the texture it was: the frame drawn from the disk is the
// frame drawn from the SVG.
TEST_F(TextureCachingTest, PicturesFromTheDiskCacheDrawAsFreshOnes) {
  art.write("glow", R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 30 20"><defs>
    <radialGradient id="g"><stop offset="0%" stop-color="#ff8040"/><stop offset="100%"
    stop-color="#2040ff" stop-opacity="0.2"/></radialGradient></defs>
    <ellipse cx="15" cy="10" rx="14" ry="9" fill="url(#g)"/></svg>)svg");
  const auto scene = [&](Engine& e) {
    for (const auto& [name, at, size] : {std::tuple{"glow", Vec3{-3, 1, 0}, Vec2{5.1f, 3.4f}},
                                         std::tuple{"glow", Vec3{2, -1, 0}, Vec2{1.3f, 0.9f}},
                                         std::tuple{"red", Vec3{3, 2, 0}, Vec2{0.7f, 0.7f}}}) {
      Object& o = e.createObject(name);
      o.transform().setPosition(at);
      auto& s = o.addComponent<Sprite>();
      s.art = name;
      s.size = size;
      e.finishCreation(o);
    }
  };
  scene(engine);
  const Image fresh = frame();

  const auto cache = art.dir() / "pictures";
  // Each call builds a new engine and a new asset library, so no texture in memory can pass from
  // one call to the next. Platform and camera background are copied because the pixels are
  // compared exactly.
  const auto drawn = [&] {
    Engine other;
    other.platform() = engine.platform();
    AssetLibrary otherAssets;
    addTextureLoader(otherAssets, art.dir());
    otherAssets.setPictureCacheFolder(cache);
    Object& cam = other.createObject("Camera");
    cam.setTag("MainCamera");
    cam.addComponent<Camera>().background = camera->background;
    other.finishCreation(cam);
    scene(other);
    addWorldDrawing(other, otherAssets);
    auto& r = other.addModule(Renderer::offscreen(other, otherAssets, kW, kH));
    other.frame(1 / 60.0f);
    return r.readPixels();
  };
  EXPECT_TRUE(drawn() == fresh) << "stored on the way";
  // One file for each picture and size: "glow" at two sizes, "red" at one. The count has to come
  // after the first drawn() and before the second.
  ASSERT_EQ(std::distance(std::filesystem::directory_iterator(cache), {}), 3);
  EXPECT_TRUE(drawn() == fresh) << "read back from the disk";
}

}  // namespace
}  // namespace engine::test
