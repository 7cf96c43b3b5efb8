/*
 * Replays input scripts through a headless loop and checks, frame by frame, what the engine's
 * input shows. The hook before a frame has the feed hand over the events of that frame, and the
 * hook after it turns the input's state into a line of text. A script has to be set before the
 * loop starts, since frames count from 0 and events may be due on the first.
 */
#include "engine/platform/input_feed.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/input/input_recorder.h"
#include "engine/platform/headless_loop.h"

namespace engine {
namespace {

class Replay : public ::testing::Test {
 protected:
  /// Runs the script headless; returns, per frame run, what the input showed during it.
  std::vector<std::string> run(const std::string& script, long frames = 10) {
    feed.setScript(InputScript::parse(script, "t.txt"));
    HeadlessLoop loop;
    loop.frames = frames;
    loop.beforeFrame = [&](long n) { feed.startFrame(n); };
    std::vector<std::string> seen;
    loop.afterFrame = [&](long n) {
      std::string s = std::to_string(n) + ":";
      if (engine.input().getKeyDown(Key::Space)) s += " space down";
      if (engine.input().getKey(Key::Space)) s += " held";
      if (engine.input().getKeyUp(Key::Space)) s += " up";
      if (engine.input().touchCount()) s += " touch";
      for (const Touch& t : engine.input().touches())
        if (t.phase == TouchPhase::Ended) s += " ended";
      if (engine.input().focusLost()) s += " focus lost";
      seen.push_back(s);
    };
    ran = loop.run(engine);
    return seen;
  }

  Engine engine;
  // Built from engine, so it has to be declared after it.
  InputFeed feed{engine};
  long ran = 0;
};

TEST_F(Replay, EventsArriveBeforeTheirFrame) {
  const auto seen = run("1 key-down space\n3 key-up space\n4 focus-lost\n", 6);
  EXPECT_EQ(seen, (std::vector<std::string>{"0:", "1: space down held", "2: held", "3: up",
                                            "4: focus lost", "5:"}));
}

TEST_F(Replay, ADownAndAnUpOnTheSameFrameAreATapThatCounts) {
  // A tap within one frame is spread over two: the key's press shows on frame 1 and its release on
  // 2, the touch on 2 and its end on 3. Otherwise code that looks once a frame could miss the
  // press.
  const auto seen =
      run("1 key-down space\n1 key-up space\n2 touch-began 0 5 5\n2 touch-ended 0 5 5\n", 4);
  EXPECT_EQ(seen, (std::vector<std::string>{"0:", "1: space down held", "2: up touch",
                                            "3: touch ended"}));
}

TEST_F(Replay, QuitEndsTheRunBeforeItsFrame) {
  (void)run("4 quit\n", 100);
  // Frames 0 to 3 ran; the quit due on 4 stopped the loop before that frame, far short of the 100
  // allowed.
  EXPECT_EQ(ran, 4);
  EXPECT_TRUE(engine.quitRequested());
}

TEST_F(Replay, AReplayedTouchMeansATouchScreen) {
  EXPECT_FALSE(engine.platform().touchScreen);
  const auto seen = run("2 touch-began 0 100 100\n", 3);
  EXPECT_EQ(seen.back(), "2: touch");
  EXPECT_TRUE(engine.platform().touchScreen);
  EXPECT_TRUE(engine.input().touchSupported());
}

TEST_F(Replay, RecorderSeesScriptAndLiveEventsByFrame) {
  InputRecorder recorder;
  feed.setRecorder(&recorder);
  feed.setScript(InputScript::parse("0 key-down a\n2 pointer-move 5 6\n3 quit\n", "t.txt"));
  HeadlessLoop loop;
  loop.beforeFrame = [&](long n) {
    feed.startFrame(n);
    // Fed during frame 1, so it is recorded under 1, between the script's events of frames 0 and
    // 2.
    if (n == 1) feed.feed(InputEvent::keyUp(Key::A));  // as the platform would
  };
  EXPECT_EQ(loop.run(engine), 3);
  EXPECT_EQ(recorder.text(), "0 key-down a\n1 key-up a\n2 pointer-move 5 6\n3 quit\n");
}

}  // namespace
}  // namespace engine
