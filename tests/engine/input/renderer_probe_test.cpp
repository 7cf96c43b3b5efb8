// The child process that tells whether OpenGL would draw on the CPU: it must never leave the game
// waiting or a process behind when it has nothing to say.
#include "engine/platform/renderer_probe.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cerrno>

namespace engine {
namespace {

class RendererProbeTest : public ::testing::Test {
 protected:
  // SDL's dummy video driver has no accelerated renderer, so the child can only say "don't know".
  RendererProbeTest() { SDL_setenv("SDL_VIDEODRIVER", "dummy", 1); }
};

bool noChildLeft() { return ::waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD; }

TEST_F(RendererProbeTest, WithoutOpenGlTheAnswerIsNothingAndTheChildIsGone) {
  RendererProbe probe;
  const std::atomic<bool> stop{false};
  EXPECT_EQ(probe.report(stop), std::nullopt);
  EXPECT_EQ(probe.report(stop), std::nullopt) << "asked twice, it answers the same";
  EXPECT_TRUE(noChildLeft());
}

TEST_F(RendererProbeTest, OneToldToStopGivesUpAndLeavesNoChildBehind) {
  RendererProbe probe;
  const std::atomic<bool> stop{true};
  EXPECT_EQ(probe.report(stop), std::nullopt);
  EXPECT_TRUE(noChildLeft());
}

TEST_F(RendererProbeTest, OneNeverAskedLeavesNoChildBehind) {
  { RendererProbe probe; }
  EXPECT_TRUE(noChildLeft());
}

}  // namespace
}  // namespace engine
