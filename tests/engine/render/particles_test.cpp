/*
 * Steps an Engine with a ParticleSystem module at a fixed 1/60 second and checks when
 * ParticleEffects emit, how their particles move, shrink and fade, and when they vanish. Tests set
 * up an effect, call finishCreation to let it wake, and then count frames, so the expected ages
 * follow from the number of steps. The last test uses the render fixture to check the same life in
 * pixels.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/render/particle_effect.h"
#include "engine/render/particle_system.h"
#include "tests/engine/render/render_fixture.h"

namespace engine::test {
namespace {

constexpr float kDt = 1 / 60.0f;

class ParticleSystemTest : public ::testing::Test {
 protected:
  // Leaves the object unfinished so that a test can still change fx before finishCreation wakes
  // it. fx points at the effect made last.
  Object& effect(const Vec3& at, bool active = true) {
    Object& o = engine.createObject("sparks");
    o.transform().setPosition(at);
    fx = &o.addComponent<ParticleEffect>();
    fx->count = 30;
    fx->speed = 4;
    fx->lifetime = 0.5f;
    o.setActive(active);
    return o;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame(kDt);
  }

  // Must stay above system, whose initializer adds a module to this engine.
  Engine engine;
  ParticleSystem& system = engine.addModule(std::make_unique<ParticleSystem>(engine));
  ParticleEffect* fx = nullptr;
};

TEST_F(ParticleSystemTest, BurstsOnceWhenItWakesAndFliesOutWithinItsSpeed) {
  Object& o = effect({2, 3, 0});
  frames(1);
  EXPECT_TRUE(system.particles().empty()) << "not awake yet";
  engine.finishCreation(o);
  frames(1);
  ASSERT_EQ(system.particles().size(), 30u);
  for (const auto& p : system.particles()) {
    // Still exactly at the start after the frame that emitted it: movement begins with the next
    // frame.
    EXPECT_EQ(p.position, (Vec3{2, 3, 0})) << "born at the object";
    EXPECT_LE(p.velocity.length(), 4.0001f);
  }
  frames(10);
  EXPECT_EQ(system.particles().size(), 30u) << "one burst only";
  float spread = 0;
  for (const auto& p : system.particles()) spread = std::max(spread, (p.position - Vec3{2, 3, 0}).length());
  EXPECT_GT(spread, 0.3f);
  // Ten frames at speed 4 allow at most 4 * 10 / 60, about 0.67 units; the small extra is for
  // rounding.
  EXPECT_LE(spread, 4 * 10 * kDt + 1e-4f);
}

TEST_F(ParticleSystemTest, ShrinksAndFadesThenIsGoneAfterItsLifetime) {
  Object& o = effect({});
  fx->color = {1, 1, 1, 1};
  fx->endColor = {1, 0, 0, 0};
  engine.finishCreation(o);
  frames(1);
  const auto first = system.particles().front();
  EXPECT_EQ(first.currentSize(), fx->size);
  // 15 / 60 = 0.25 of 0.5 seconds. Green and alpha both run from 1 to 0, so they stand near 0.5.
  frames(15);  // half its life
  const auto half = system.particles().front();
  EXPECT_NEAR(half.currentSize(), fx->size / 2, 0.01f);
  EXPECT_NEAR(half.currentColor().g, 0.5f, 0.02f);
  EXPECT_NEAR(half.currentColor().a, 0.5f, 0.02f);
  // 29 frames make 0.483 seconds, just short of the lifetime; two more make 0.517, just past it.
  frames(14);
  EXPECT_FALSE(system.particles().empty());
  frames(2);
  EXPECT_TRUE(system.particles().empty());
}

TEST_F(ParticleSystemTest, FollowsGameTimeAndGravity) {
  Object& o = effect({});
  // Without a starting speed gravity alone moves the particles, so x stays exactly 0.
  fx->speed = 0;
  fx->gravity = 10;
  fx->lifetime = 10;
  engine.finishCreation(o);
  frames(1);
  engine.time().timeScale = 0;
  frames(30);
  EXPECT_EQ(system.particles().front().position, (Vec3{})) << "paused: nothing moves";
  engine.time().timeScale = 1;
  frames(30);
  const Vec3 p = system.particles().front().position;
  EXPECT_LT(p.y, -1.2f);  // about g t^2 / 2 = 1.25 after half a second
  EXPECT_GT(p.y, -1.4f);
  EXPECT_EQ(p.x, 0);
}

TEST_F(ParticleSystemTest, InactiveEffectWaitsUntilItIsActive) {
  Object& o = effect({}, /*active=*/false);
  engine.finishCreation(o);
  frames(3);
  EXPECT_TRUE(system.particles().empty());
  o.setActive(true);
  frames(1);
  EXPECT_EQ(system.particles().size(), 30u);
}

TEST_F(ParticleSystemTest, LoopingStreamsCountASecondUntilItsObjectGoes) {
  Object& o = effect({});
  fx->looping = true;
  // Longer than the 91 frames of this test, about 1.5 seconds, so no particle expires and the
  // count changes only by emission.
  fx->lifetime = 5;
  engine.finishCreation(o);
  frames(60);
  EXPECT_NEAR(static_cast<double>(system.particles().size()), 30, 1);
  engine.destroy(o);
  frames(1);
  const std::size_t left = system.particles().size();
  frames(30);
  EXPECT_EQ(system.particles().size(), left) << "no new sparks, the old ones fly on";
  EXPECT_GT(left, 25u);
}

TEST_F(ParticleSystemTest, EffectsThatWokeBeforeTheSystemAreTakenUp) {
  Engine other;
  Object& o = other.createObject("early");
  o.addComponent<ParticleEffect>().count = 5;
  // The effect wakes while no system exists yet; the one added next has to find it and still emit
  // its burst.
  other.finishCreation(o);
  auto& late = other.addModule(std::make_unique<ParticleSystem>(other));
  other.frame(kDt);
  EXPECT_EQ(late.particles().size(), 5u);
}

TEST_F(ParticleSystemTest, DoesNotTouchTheGamesRandomNumbers) {
  // Same seed, nothing drawn from it: if emitting took even one number from the engine's
  // generator, the next values would most likely differ.
  Random reference(1);
  engine.random().seed(1);
  Object& o = effect({});
  engine.finishCreation(o);
  frames(2);
  EXPECT_EQ(engine.random().range(0, 1000000), reference.range(0, 1000000));
}

// --- drawn ------------------------------------------------------------------------------------

using ParticleRenderTest = RenderFixture;

TEST_F(ParticleRenderTest, SparksAppearWhenAnEffectWakesAndAreGoneAfterTheirLifetime) {
  const Image empty = frame();
  EXPECT_TRUE(changedPixels(empty, kBackground).empty());

  Object& o = engine.createObject("sparks");
  o.transform().setPosition({-3, 1, 0});
  auto& e = o.addComponent<ParticleEffect>();
  e.count = 40;
  e.size = 0.5f;
  e.lifetime = 0.5f;
  // Equal start and end colours keep the particles opaque white, so they disappear by shrinking
  // and by age, not by fading.
  e.color = e.endColor = {1, 1, 1, 1};
  engine.finishCreation(o);
  const Box born = changedPixels(frame(), kBackground);
  ASSERT_FALSE(born.empty());
  const auto [cx, cy] = pixelOf(-3, 1);
  EXPECT_NEAR(born.centreX(), cx, 1);
  EXPECT_NEAR(born.centreY(), cy, 1);

  for (int i = 0; i < 15; ++i) frame();
  const Box flying = changedPixels(frame(), kBackground);
  EXPECT_GT(flying.right - flying.left, born.right - born.left) << "they spread out";

  // With the frames above this makes 33 after the birth, 0.55 seconds against a lifetime of 0.5.
  for (int i = 0; i < 16; ++i) frame();
  EXPECT_TRUE(changedPixels(frame(), kBackground).empty());
}

}  // namespace
}  // namespace engine::test
