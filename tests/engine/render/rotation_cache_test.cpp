// Turned pictures kept for the software renderer: the same picture as turning it at every
// copy, and nothing kept for what turns every frame.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "engine/render/rotation_cache.h"
#include "engine/render/sdl_ptr.h"
#include "tests/engine/render/render_fixture.h"

namespace engine::test {
namespace {

class TurnedSpriteTest : public RenderFixture {};

/// Pixels of two frames that differ by more than a rounding step in any channel.
int differing(const Image& a, const Image& b) {
  int n = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      const Rgba p = a.at(x, y), q = b.at(x, y);
      if (std::abs(p.r - q.r) > 2 || std::abs(p.g - q.g) > 2 || std::abs(p.b - q.b) > 2) ++n;
    }
  return n;
}

struct Turn {
  float degrees;
  Vec3 at;
  Vec2 size;
  bool mirrored;
};

class AKeptTurnedPicture : public TurnedSpriteTest, public ::testing::WithParamInterface<Turn> {};

TEST_P(AKeptTurnedPicture, LooksLikeOneTurnedAtTheCopy) {
  const Turn& turn = GetParam();
  Object& o = sprite("red", turn.at, turn.size);
  o.transform().setRotation(Quat::euler({0, 0, turn.degrees}));
  if (turn.mirrored) o.transform().setLocalScale({-1, 1, 1});
  o.getComponent<Sprite>()->tint = {1, 1, 1, 0.6f};
  const Image turnedAtCopy = frame();  // first sight: turned the ordinary way
  const Image kept = frame();          // then from a kept picture
  EXPECT_LE(differing(turnedAtCopy, kept), 4);
  EXPECT_EQ(differing(kept, frame()), 0);
  const auto [x, y] = pixelOf(turn.at.x, turn.at.y);
  EXPECT_NE(kept.at(x, y), kBackground);
}

INSTANTIATE_TEST_SUITE_P(Turns, AKeptTurnedPicture,
                         ::testing::Values(Turn{33, {1, 0.5f, 0}, {3, 2}, false},
                                           Turn{-70, {-3.03f, -1.01f, 0}, {2, 2}, false},
                                           Turn{90, {0.27f, 0.13f, 0}, {4, 1}, false},
                                           Turn{181, {2, 2, 0}, {1.3f, 2.7f}, true},
                                           Turn{12.5f, {-6, 3, 0}, {2, 2}, false}));  // past the edge

TEST_F(TurnedSpriteTest, APictureTurningEveryFrameIsDrawnAtEachAngle) {
  Object& o = sprite("red", {0, 0}, {6, 0.5f});
  for (const float angle : {0.0f, 45.0f, 90.0f, 90.0f, 135.0f}) {
    o.transform().setRotation(Quat::euler({0, 0, angle}));
    const Image img = frame();
    // A thin bar: 2.5 units out along its angle lies inside it, 2.5 units across does not.
    const float rad = angle * kPi / 180;
    const auto [x, y] = pixelOf(2.5f * std::cos(rad), 2.5f * std::sin(rad));
    EXPECT_EQ(img.at(x, y), kRed) << angle;
    const auto [ax, ay] = pixelOf(-2.5f * std::sin(rad), 2.5f * std::cos(rad));
    EXPECT_EQ(img.at(ax, ay), kBackground) << angle;
  }
}

class RotationCacheTest : public ::testing::Test {
 protected:
  RotationCacheTest() {
    SDL_FillRect(source.get(), nullptr, SDL_MapRGBA(source->format, 255, 0, 0, 255));
    texture.reset(SDL_CreateTextureFromSurface(renderer.get(), source.get()));
  }
  bool drawAt(double degrees) {
    return cache.draw(texture.get(), 16, 16, {32, 32}, 16, 16, degrees, SDL_FLIP_NONE);
  }

  SdlSurfacePtr target{SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32)};
  SdlRendererPtr renderer{SDL_CreateSoftwareRenderer(target.get())};
  SdlSurfacePtr source{SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32)};
  SdlTexturePtr texture;
  RotationCache cache{renderer.get()};
};

TEST_F(RotationCacheTest, KeepsWhatStaysStillAndLetsGoOfWhatTurns) {
  EXPECT_FALSE(drawAt(30));  // first sight: the caller draws it
  cache.endFrame();
  EXPECT_TRUE(drawAt(30));   // the same again: kept
  cache.endFrame();
  EXPECT_GT(cache.bytes(), 0u);
  for (int frame = 0; frame < 100; ++frame) {
    EXPECT_FALSE(drawAt(31 + frame)) << frame;
    cache.endFrame();
  }
  // The still one has gone unused past its time, the turning ones were never kept.
  EXPECT_EQ(cache.bytes(), 0u);
  EXPECT_LE(cache.size(), 1u);
}

TEST_F(RotationCacheTest, KeepsNoMoreThanItsBudget) {
  for (int round = 0; round < 2; ++round)
    for (int angle = 0; angle < 3600; angle += 3) {
      cache.draw(texture.get(), 16, 16, {32, 32}, 200, 200, angle / 10.0, SDL_FLIP_NONE);
      if (angle % 300 == 0) cache.endFrame();
    }
  cache.endFrame();
  EXPECT_LE(cache.bytes(), RotationCache::kMaxBytes);
}

}  // namespace
}  // namespace engine::test
