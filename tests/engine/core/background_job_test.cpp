#include "engine/core/background_job.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using engine::BackgroundJob;

TEST(BackgroundJob, TheTaskHasRunOnceWaitReturnsAndBeforeATakenOverJobMovesOn) {
  std::atomic<int> runs{0};
  BackgroundJob job([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ++runs;
  });
  job.wait();
  EXPECT_EQ(runs, 1);
  job.wait();  // once is all it runs

  std::atomic<bool> first{false};
  job = BackgroundJob([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    first = true;
  });
  job = BackgroundJob([&] { ++runs; });  // waits for the first before it takes the second
  EXPECT_TRUE(first);
  {
    const BackgroundJob last([&] { ++runs; });
  }  // gone: joined
  job.wait();
  EXPECT_EQ(runs, 3);
}

}  // namespace
