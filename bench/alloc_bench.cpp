// Heap allocations in a steady frame: a level in play with the bot firing, and both main menus.
// This program replaces the global operator new and delete with counting ones, so it stays a
// binary of its own: the timings of the other benchmarks are not paid for the counting.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <new>
#include <stdexcept>
#include <string>
#include <system_error>

#include "bench/bench_game.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/platform/runtime.h"
#include "engine/render/renderer.h"
#include "game/autoplay/auto_player.h"
#include "game/game_setup.h"
#include "game/play/score.h"
#include "game/progress/settings.h"

namespace {

std::atomic<std::uint64_t> allocations{0};

void* allocate(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

void* allocateAligned(std::size_t size, std::align_val_t align) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  const auto a = static_cast<std::size_t>(align);
  // aligned_alloc wants the size to be a multiple of the alignment.
  const std::size_t rounded = (size + a - 1) / a * a;
  if (void* p = std::aligned_alloc(a, rounded ? rounded : a)) return p;
  throw std::bad_alloc();
}

}  // namespace

// NOLINTBEGIN(misc-new-delete-overloads): every form is replaced, sized deletes included.
void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new(std::size_t size, std::align_val_t align) {
  return allocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
  return allocateAligned(size, align);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
// NOLINTEND(misc-new-delete-overloads)

namespace {

using bench::BenchGame;

/// Runs the measured frames and reports what they allocated, per frame, and in how many of them
/// anything was allocated at all (in play: the frames where something happened, a catch making
/// its points popup). A frame that left the scene it started in is no steady frame: the run
/// fails instead of reporting it.
void countFrames(benchmark::State& state, engine::Engine& e, engine::Renderer* drawn = nullptr) {
  const std::string scene = e.sceneName();
  const std::uint64_t before = allocations.load(std::memory_order_relaxed);
  std::uint64_t allocating = 0;
  for (auto _ : state) {
    const std::uint64_t start = allocations.load(std::memory_order_relaxed);
    e.input().beginFrame();
    e.frame(1.0f / 60.0f);
    if (drawn) drawn->present();
    if (allocations.load(std::memory_order_relaxed) != start) ++allocating;
  }
  const std::uint64_t made = allocations.load(std::memory_order_relaxed) - before;
  if (e.sceneName() != scene || e.sceneLoadPending())
    state.SkipWithError("the scene changed while it was measured");
  state.counters["allocs_per_frame"] =
      static_cast<double>(made) / static_cast<double>(state.iterations());
  state.counters["frames_allocating"] = static_cast<double>(allocating);
  state.counters["objects"] = static_cast<double>(e.objects().size());
}

/// Level 1 in play after the countdown, the bot aiming and firing as in --autoplay; with the
/// argument, each frame also drawn (offscreen, 1280x720, software) and its draw list made.
void BM_Level1Allocations(benchmark::State& state) {
  BenchGame game;
  engine::Engine& e = game.rt.engine();
  e.addModule(std::make_unique<game::AutoPlayer>(e));
  engine::Renderer* drawn = nullptr;
  if (state.range(0))
    drawn = &e.addModule(engine::Renderer::offscreen(e, game.rt.assets(), 1280, 720));
  e.loadScene("Level1", game.rt.loader().read("Level1"));
  for (int i = 0; i < 700; ++i) {  // past the loading screen and countdown
    e.frame(1.0f / 60.0f);
    if (drawn) drawn->present();
  }
  game::Score::Time = 1'000'000;  // the clock never runs out meanwhile
  countFrames(state, e, drawn);
}
// A fixed number of frames: ten seconds of play, well before the bot could clear the field.
BENCHMARK(BM_Level1Allocations)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("drawn")
    ->Iterations(600)
    ->Unit(benchmark::kMicrosecond);

/// The same with the aim line on: its ray cast and its lines each frame, drawn with the argument.
void BM_Level1AimLineAllocations(benchmark::State& state) {
  BenchGame game;
  engine::Engine& e = game.rt.engine();
  game::SettingValues v = game::Settings::of(e).Values();
  v.play.aimLine = true;
  game::Settings::of(e).Change(v);
  e.addModule(std::make_unique<game::AutoPlayer>(e));
  engine::Renderer* drawn = nullptr;
  if (state.range(0))
    drawn = &e.addModule(engine::Renderer::offscreen(e, game.rt.assets(), 1280, 720));
  e.loadScene("Level1", game.rt.loader().read("Level1"));
  for (int i = 0; i < 700; ++i) {
    e.frame(1.0f / 60.0f);
    if (drawn) drawn->present();
  }
  game::Score::Time = 1'000'000;
  countFrames(state, e, drawn);
}
BENCHMARK(BM_Level1AimLineAllocations)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("drawn")
    ->Iterations(600)
    ->Unit(benchmark::kMicrosecond);

/// A main menu (touch or panel) after its slide-ins, headless.
void BM_MenuAllocations(benchmark::State& state) {
  BenchGame game;
  engine::Engine& e = game.rt.engine();
  e.platform().menuVariant = state.range(0) ? "panel" : "touch";
  e.loadScene("Menu", game.rt.loader().read("Menu"));
  for (int i = 0; i < 180; ++i) e.frame(1.0f / 60.0f);
  countFrames(state, e);
}
BENCHMARK(BM_MenuAllocations)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("panel")
    ->Iterations(600)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
