// The Worker: its work is always finished by the time it is gone, however it goes.
#include "engine/core/worker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <utility>
#include <vector>

namespace {

using engine::Worker;

// Slow enough that a worker not waited for would be caught still at it.
void slowly(std::atomic<int>& done) {
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  ++done;
}

TEST(Worker, TheWorkIsDoneWhenTheWorkerGoesOrIsJoined) {
  std::atomic<int> done = 0;
  {
    Worker w([&] { slowly(done); });
  }
  EXPECT_EQ(done, 1) << "gone";
  Worker joined([&] { slowly(done); });
  joined.join();
  EXPECT_EQ(done, 2) << "joined";
  joined.join();  // nothing left to wait for
  Worker none;
  none.join();
}

TEST(Worker, AssignedOverItWaitsForTheOldWorkAndMovesKeepTheNew) {
  std::atomic<int> first = 0, second = 0;
  Worker w([&] { slowly(first); });
  w = Worker([&] { slowly(second); });
  EXPECT_EQ(first, 1) << "the old work, waited for before it was replaced";
  std::vector<Worker> kept;
  kept.push_back(std::move(w));
  kept.clear();
  EXPECT_EQ(second, 1) << "the new work, waited for where it was moved to";
}

}  // namespace
