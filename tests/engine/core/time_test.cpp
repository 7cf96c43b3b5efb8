// Clocks and the fixed-step accumulator.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/module.h"

namespace engine {
namespace {

using ::testing::ElementsAre;

/// Counts physics steps and notes the frame each one ran in.
class StepCounter final : public Module {
 public:
  explicit StepCounter(Engine& engine) : engine_(engine) {}
  void afterPhysicsStep() override {
    ++steps;
    // The count has already moved on when the steps run, so a step in the very first frame notes
    // 1.
    frames.push_back(engine_.time().frameCount);
  }
  long steps = 0;
  std::vector<long> frames;

 private:
  // The engine owns the module once it is added, so the reference lasts as long as the counter.
  Engine& engine_;
};

struct ClockCase {
  float scale;
};

class Clocks : public ::testing::TestWithParam<ClockCase> {};

TEST_P(Clocks, GameTimeRunsAtTheScaleRealTimeDoesNot) {
  Engine engine;
  const float scale = GetParam().scale;
  engine.time().timeScale = scale;
  // Three frames of 0.25 s make 0.75 s of real time. At scale 0.5 the game sees 0.125 s a frame
  // and 0.375 s in all; at scale 0 its clock stands still while frames still count.
  for (int i = 0; i < 3; ++i) engine.frame(0.25f);
  const Time& t = engine.time();
  EXPECT_FLOAT_EQ(t.unscaledDeltaTime, 0.25f);
  EXPECT_FLOAT_EQ(t.deltaTime, 0.25f * scale);
  EXPECT_FLOAT_EQ(t.unscaledTime, 0.75f);
  EXPECT_FLOAT_EQ(t.time, 0.75f * scale);
  // The step length does not follow the scale: a slower game gets fewer steps, not shorter ones.
  EXPECT_FLOAT_EQ(t.fixedDeltaTime, 0.02f);
  EXPECT_EQ(t.frameCount, 3);
}

INSTANTIATE_TEST_SUITE_P(Scales, Clocks,
                         ::testing::Values(ClockCase{1.0f}, ClockCase{0.5f}, ClockCase{0.001f},
                                           ClockCase{0.0f}));

struct StepCase {
  float scale;
  int fps;
  int frames;
  // Total expected over all the frames: whole steps of 0.02 s in frames / fps * scale. For 60
  // frames at 60 fps and scale 0.5 that is 0.5 s, or 25 steps.
  long steps;
};

class PhysicsSteps : public ::testing::TestWithParam<StepCase> {};

TEST_P(PhysicsSteps, AccumulateGameTimeInWholeSteps) {
  const StepCase c = GetParam();
  Engine engine;
  // addModule takes ownership and returns a reference, which stays usable while the engine lives.
  auto& counter = engine.addModule(std::make_unique<StepCounter>(engine));
  engine.time().timeScale = c.scale;
  const float dt = 1.0f / static_cast<float>(c.fps);
  for (int i = 0; i < c.frames; ++i) engine.frame(dt);
  EXPECT_EQ(counter.steps, c.steps);
}

INSTANTIATE_TEST_SUITE_P(Rates, PhysicsSteps,
                         ::testing::Values(
                             // 10 frames of 1/60 hold 0.1667 s: 8 whole steps, 0.0067 s carried.
                             StepCase{1.0f, 60, 10, 8}, StepCase{1.0f, 60, 60, 50},
                             // No drift over a long run.
                             StepCase{1.0f, 60, 6000, 5000}, StepCase{1.0f, 30, 30, 50},
                             StepCase{1.0f, 50, 50, 50}, StepCase{1.0f, 144, 144, 50},
                             StepCase{0.5f, 60, 60, 25}, StepCase{0.5f, 60, 6000, 2500},
                             StepCase{0.001f, 60, 1199, 0}, StepCase{0.0f, 60, 600, 0}));

TEST(PhysicsSteps, AtScaleOneThousandthAStepComesEveryTwentyRealSeconds) {
  Engine engine;
  auto& counter = engine.addModule(std::make_unique<StepCounter>(engine));
  engine.time().timeScale = 0.001f;
  // 3600 frames are 60 real seconds, or 0.06 s of game time: three steps. Each needs 0.02 / 0.001
  // = 20 real seconds, which is 1200 frames.
  for (int i = 0; i < 60 * 60; ++i) engine.frame(1.0f / 60.0f);
  EXPECT_THAT(counter.frames, ElementsAre(1200, 2400, 3600));
}

TEST(PhysicsSteps, ALongFrameRunsAtMostTheCapAndDropsTheRest) {
  Engine engine;
  auto& counter = engine.addModule(std::make_unique<StepCounter>(engine));
  engine.frame(1.5f);  // 75 steps' worth
  EXPECT_EQ(counter.steps, Engine::kMaxStepsPerFrame);
  // Shorter than one step, so with nothing carried over from the long frame no step is due.
  engine.frame(0.015f);  // had the rest been kept, this frame would run 25 more
  EXPECT_EQ(counter.steps, Engine::kMaxStepsPerFrame);
  // 0.015 + 0.005 makes exactly one step, so time is still carried from frame to frame after the
  // cap was hit.
  engine.frame(0.005f);
  EXPECT_EQ(counter.steps, Engine::kMaxStepsPerFrame + 1);
}

TEST(PhysicsSteps, AScaleChangeTakesEffectFromTheNextFrame) {
  Engine engine;
  auto& counter = engine.addModule(std::make_unique<StepCounter>(engine));
  engine.frame(0.02f);
  engine.time().timeScale = 0.5f;
  engine.frame(0.02f);  // 0.01 of game time: no step yet
  EXPECT_EQ(counter.steps, 1);
  // The second 0.01 s completes the step begun in the frame before.
  engine.frame(0.02f);
  EXPECT_EQ(counter.steps, 2);
}

}  // namespace
}  // namespace engine
