// The window loop run a frame at a time, as a loop outside it (a browser's) drives it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/assets/asset_library.h"
#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/platform/input_feed.h"
#include "engine/platform/sdl_loop.h"

namespace engine {
namespace {

/// Writes down each frame's time and asks to quit after `frames`.
class FrameWatcher final : public Behaviour {
 public:
  int frames = 3;
  std::vector<float> times;
  void update() override {
    times.push_back(engine().time().unscaledDeltaTime);
    if (static_cast<int>(times.size()) == frames) engine().requestQuit();
  }
};

TEST(SdlLoopStep, StepsRunOneFrameEachUntilTheGameQuits) {
  SDL_setenv("SDL_VIDEODRIVER", "dummy", 0);  // the tests' own setting, when run by hand too
  Engine engine;
  AssetLibrary assets;
  WindowOptions options{"steps", 320, 180};
  options.paceFrames = false;  // the test is the loop here
  SdlLoop loop(options);
  loop.attach(engine, assets);
  Object& o = engine.createObject("Watcher");
  auto& watcher = o.addComponent<FrameWatcher>();
  engine.finishCreation(o);
  std::vector<long> after;
  loop.afterFrame = [&](long n) { after.push_back(n); };

  InputFeed feed(engine);
  loop.start(feed);
  EXPECT_TRUE(loop.step());
  EXPECT_TRUE(loop.step());
  EXPECT_FALSE(loop.step());  // the third frame ran, and the game asked to quit in it
  EXPECT_FALSE(loop.step());  // nothing more runs
  EXPECT_EQ(loop.finish(), 3);
  EXPECT_EQ(after, (std::vector<long>{0, 1, 2}));
  ASSERT_EQ(watcher.times.size(), 3u);
  for (const float t : watcher.times) {
    EXPECT_GT(t, 0.0f);
    EXPECT_LE(t, SdlLoop::kMaxFrameTime);
  }
}

TEST(SdlLoopStep, StepBeforeStartIsRefused) {
  SDL_setenv("SDL_VIDEODRIVER", "dummy", 0);
  Engine engine;
  AssetLibrary assets;
  SdlLoop loop(WindowOptions{"steps", 320, 180});
  loop.attach(engine, assets);
  EXPECT_THROW((void)loop.step(), std::logic_error);
}

}  // namespace
}  // namespace engine
