/*
 * Checks that a save's work runs off the calling thread, in turn, and that the finish it returns
 * runs on the thread that drains the queue. Where a test needs saves to be waiting, a first save
 * blocks the queue's thread on a latch until the others are queued behind it. Each test then
 * compares what ran, noted under a lock, with what finished.
 */
#include "engine/core/save_queue.h"

#include <gtest/gtest.h>

#include <latch>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using engine::SaveQueue;

/// Saves that note, under a lock, where they ran and where their finish ran.
class Saves {
 public:
  SaveQueue::Work note(std::string what) {
    // The work runs after note() has returned, so it copies the words; it keeps only a pointer to
    // this object, which must therefore be declared before the queue and outlive it.
    return [this, what]() -> SaveQueue::Finish {
      {
        const std::lock_guard lock(mutex_);
        ran_.push_back(what);
        ranOn_ = std::this_thread::get_id();
      }
      // No lock here: finishes run on the test's own thread, inside drain().
      return [this, what] { finished.push_back(what); };
    };
  }
  /// A save that keeps the queue's thread until `go` is counted down.
  SaveQueue::Work holding(std::latch& started, std::latch& go) {
    return [&started, &go]() -> SaveQueue::Finish {
      started.count_down();
      go.wait();
      // With no finish to hand back and nothing noted, "busy" shows up in neither list.
      return nullptr;
    };
  }
  [[nodiscard]] std::vector<std::string> ran() {
    const std::lock_guard lock(mutex_);
    return ran_;
  }
  [[nodiscard]] std::optional<std::thread::id> ranOn() {
    const std::lock_guard lock(mutex_);
    return ranOn_;
  }
  std::vector<std::string> finished;  // main thread only

 private:
  std::mutex mutex_;
  std::vector<std::string> ran_;
  std::optional<std::thread::id> ranOn_;
};

TEST(SaveQueueTest, SavesRunInTurnOffTheCallerAndFinishOnItOnlyWhenHandedBack) {
  Saves saves;
  SaveQueue queue;
  std::latch started(1), go(1);
  queue.save("busy", saves.holding(started, go));
  started.wait();
  queue.save("a", saves.note("a1"));
  queue.save("b", saves.note("b1"));
  queue.collect();
  EXPECT_TRUE(saves.finished.empty()) << "nothing is done while the thread is held";
  go.count_down();
  queue.drain();
  EXPECT_EQ(saves.ran(), (std::vector<std::string>{"a1", "b1"}));
  EXPECT_NE(saves.ranOn(), std::this_thread::get_id());
  EXPECT_EQ(saves.finished, (std::vector<std::string>{"a1", "b1"}));
  EXPECT_FALSE(queue.busy());
}

TEST(SaveQueueTest, AWaitingSaveOfAFileGivesWayToANewerOneAtTheBack) {
  Saves saves;
  SaveQueue queue;
  std::latch started(1), go(1);
  queue.save("busy", saves.holding(started, go));
  started.wait();
  queue.save("settings", saves.note("settings 0.4"));
  queue.save("levels", saves.note("levels 3"));
  queue.save("settings", saves.note("settings 0.5"));
  go.count_down();
  queue.drain();
  // "settings 0.5" replaced the waiting "settings 0.4" but joined behind "levels 3", so the levels
  // run first.
  EXPECT_EQ(saves.ran(), (std::vector<std::string>{"levels 3", "settings 0.5"}));
  EXPECT_EQ(saves.finished, saves.ran());
}

TEST(SaveQueueTest, ItsEndWaitsForTheSavesStillQueued) {
  Saves saves;
  std::latch started(1), go(1);
  // Declared after the latch, so it is joined before the latch goes, and outside the block, so the
  // queue's end need not wait for this thread.
  std::jthread release;
  {
    SaveQueue queue;
    queue.save("busy", saves.holding(started, go));
    started.wait();
    queue.save("a", saves.note("a"));
    queue.save("b", saves.note("b"));
    release = std::jthread([&go] { go.count_down(); });
  }
  EXPECT_EQ(saves.ran(), (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(saves.finished.empty()) << "what they found goes with the queue";
}

TEST(SaveQueueTest, AWorkThatThrowsLeavesTheQueueWorking) {
  Saves saves;
  SaveQueue queue;
  // It throws before returning a finish, so only "good" has one to run.
  queue.save("bad", []() -> SaveQueue::Finish { throw std::runtime_error("disk on fire"); });
  queue.save("good", saves.note("good"));
  queue.drain();
  EXPECT_EQ(saves.finished, (std::vector<std::string>{"good"}));
}

}  // namespace
