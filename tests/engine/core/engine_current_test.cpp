// Which engine the game's static helpers reach: the newest of the thread, never a scratch one.
#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <thread>

#include "engine/core/engine.h"

namespace engine {
namespace {

TEST(CurrentEngine, IsTheNewestOfTheThreadWhicheverEndsFirst) {
  EXPECT_EQ(Engine::current(), nullptr);
  auto first = std::make_unique<Engine>();
  EXPECT_EQ(Engine::current(), first.get());
  auto second = std::make_unique<Engine>();
  EXPECT_EQ(Engine::current(), second.get());
  first.reset();  // the older one ends first: the newer stays current
  EXPECT_EQ(Engine::current(), second.get());
  auto third = std::make_unique<Engine>();
  third.reset();
  EXPECT_EQ(Engine::current(), second.get());
  second.reset();
  EXPECT_EQ(Engine::current(), nullptr);
}

TEST(CurrentEngine, AScratchEngineNeverBecomesCurrent) {
  Engine running;
  {
    Engine scratch{Engine::Scratch{}};
    EXPECT_EQ(Engine::current(), &running);
    Engine inner;  // one made while a scratch engine exists still takes over, and hands back
    EXPECT_EQ(Engine::current(), &inner);
  }
  EXPECT_EQ(Engine::current(), &running);
  { Engine scratch{Engine::Scratch{}}; }
  EXPECT_EQ(Engine::current(), &running);
}

TEST(CurrentEngine, AnEngineMadeOnAnotherThreadIsCurrentOnlyThere) {
  Engine main;
  std::promise<Engine*> made;  // the worker's engine, while it still exists
  std::promise<void> looked;   // the main thread has looked meanwhile
  Engine* before = &main;
  Engine* during = nullptr;
  Engine* after = &main;
  std::thread worker([&] {
    before = Engine::current();
    {
      Engine other;
      during = Engine::current();
      made.set_value(&other);
      looked.get_future().wait();
    }
    after = Engine::current();
  });
  Engine* other = made.get_future().get();
  EXPECT_EQ(Engine::current(), &main);
  looked.set_value();
  worker.join();
  EXPECT_EQ(before, nullptr);
  EXPECT_EQ(during, other);
  EXPECT_EQ(after, nullptr);
  EXPECT_EQ(Engine::current(), &main);
}

}  // namespace
}  // namespace engine
