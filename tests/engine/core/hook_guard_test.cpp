// An exception escaping a hook is one log line; the frame and the game go on.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "tests/engine/core/engine_fixture.h"

namespace engine::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;

class ThrowingHook : public EngineFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(ThrowingHook, IsLoggedAsOneLineAndEverythingElseRuns) {
  const std::string hook = GetParam();
  Object& bad = make("Bad");
  recorder(bad).on(hook, [&](Recorder& r) {
    r.on(hook, nullptr);  // once: "enable" comes round again below
    throw std::runtime_error("boom in " + hook);
  });
  spawn("Good");
  engine.finishCreation(bad);
  step();
  // Off and on again brings disable and a second enable, and destroy is carried out at the end of
  // the next step, so every hook named in the suite is reached.
  bad.setActive(false);
  bad.setActive(true);
  engine.destroy(bad);
  step();

  EXPECT_THAT(engine.log().lines(), ElementsAre("std::runtime_error: boom in " + hook));
  // The hook that threw was still called, and every other hook of both objects ran.
  for (const char* h : {"awake", "enable", "start", "fixed", "update", "disable", "destroy"})
    EXPECT_THAT(journal, Contains(std::string("Bad.") + h)) << h;
  EXPECT_THAT(journal, Contains("Good.update"));
  // Bad is gone by now, so the last line of a further frame can only come from Good.
  step();
  EXPECT_EQ(journal.back(), "Good.update");
}

INSTANTIATE_TEST_SUITE_P(Hooks, ThrowingHook,
                         ::testing::Values("awake", "enable", "start", "fixed", "update", "disable",
                                           "destroy"));

TEST(HookGuard, AHookThatThrowsEveryFrameIsLoggedEveryFrame) {
  Journal journal;
  Engine engine;
  engine.log().setKeepLines(true);
  Object& o = engine.createObject("Bad");
  // An int is not a std::exception, so there is no type or text to log and the line reads "unknown
  // exception". Throwing does not switch the hook off: two frames give two lines.
  o.addComponent<Recorder>(journal).on("update", [](Recorder&) { throw 42; });
  engine.finishCreation(o);
  engine.frame(0.02f);
  engine.frame(0.02f);
  EXPECT_THAT(engine.log().lines(), ElementsAre("unknown exception", "unknown exception"));
}

TEST(HookGuard, AThrowingModuleIsLoggedAndTheFrameGoesOn) {
  struct Broken final : Module {
    void render() override { throw std::logic_error("no canvas"); }
  };
  Journal journal;
  Engine engine;
  engine.log().setKeepLines(true);
  // The recording module's render and gui must still run although this one's render throws. A
  // frame of 0.01 s is shorter than a physics step, hence no module.step.
  engine.addModule(std::make_unique<Broken>());
  engine.addModule(std::make_unique<RecordingModule>(journal));
  engine.frame(0.01f);
  EXPECT_THAT(journal, ElementsAre("module.late", "module.render", "module.gui"));
  EXPECT_THAT(engine.log().lines(), ElementsAre("std::logic_error: no canvas"));
}

}  // namespace
}  // namespace engine::test
