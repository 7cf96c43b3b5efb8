// One engine frame of a level: physics steps, per-frame hooks, tweens and the clock's tag lookup.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>

#include "bench/bench_game.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/gui/gui.h"
#include "engine/input/input.h"
#include "engine/platform/runtime.h"
#include "engine/render/renderer.h"
#include "game/game_setup.h"
#include "game/play/score.h"

namespace {

using bench::BenchGame;

/// Ticks the level clock the way the cannon does during play, tag lookup included.
class BenchClock final : public engine::Behaviour {
 public:
  void start() override { game::Score::Time = 1'000'000; }
  void fixedUpdate() override {
    if (oneSec > 1.0f) {
      oneSec = 0;
      game::Score::AddTime(-1);
    } else {
      oneSec += engine().time().fixedDeltaTime;
    }
  }

 private:
  float oneSec = 0;
};

/// A field of `blocks` candy blocks on a grid, one in `movingEvery` moving, plus the clock.
std::string levelScene(int blocks, int movingEvery = 5) {
  std::string s = R"({"templates": [{"name": "Burst", "components": [{"type": "ParticleEffect"}]}],
    "objects": [{"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera"}]},
                {"name": "Clock", "components": [{"type": "BenchClock"}]})";
  const int columns = 100;
  for (int i = 0; i < blocks; ++i) {
    const float x = static_cast<float>(i % columns) * 1.5f;
    const float y = -static_cast<float>(i / columns) * 1.5f;
    const bool moving = i % movingEvery == 0;
    s += R"(,{"name": "B)" + std::to_string(i) + R"(", "tag": "Candy", "position": [)" +
         std::to_string(x) + "," + std::to_string(y) +
         R"(], "components": [{"type": "Cube", "AddPoints": 5, "Weights": 2, "Zvuky": ["block_burst"],
            "particleExlopsion": "Burst", "RunMove": )" + (moving ? "true" : "false") +
         R"(, "pos": [1, 0], "Delay": 0}, {"type": "BoxCollider"}, {"type": "AudioSource"}]})";
  }
  return s + "]}";
}

void BM_LevelFrame(benchmark::State& state) {
  BenchGame game;
  engine::Runtime& rt = game.rt;
  rt.registry().add<BenchClock>("BenchClock");
  engine::Engine& e = rt.engine();
  e.loadScene("Bench", rt.loader().readText(levelScene(static_cast<int>(state.range(0))), "bench"));
  for (int i = 0; i < 120; ++i) e.frame(1.0f / 60.0f);  // past the start and the motion delay
  for (auto _ : state) {
    e.input().beginFrame();
    e.frame(1.0f / 60.0f);
  }
  state.counters["blocks"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_LevelFrame)->Arg(60)->Arg(10000)->Unit(benchmark::kMicrosecond);

/// A level-sized field at growing sizes, one block in 25 moving: what a logic frame costs per
/// block, which should stay flat as the field grows (resting blocks should cost next to nothing).
void BM_LogicFrameBlocks(benchmark::State& state) {
  BenchGame game;
  engine::Runtime& rt = game.rt;
  rt.registry().add<BenchClock>("BenchClock");
  engine::Engine& e = rt.engine();
  const int blocks = static_cast<int>(state.range(0));
  e.loadScene("Bench", rt.loader().readText(levelScene(blocks, 25), "bench"));
  for (int i = 0; i < 120; ++i) e.frame(1.0f / 60.0f);  // past the start and the motion delay
  for (auto _ : state) {
    e.input().beginFrame();
    e.frame(1.0f / 60.0f);
  }
  // Inverted rate of blocks per second: the time per block and frame (shown in ns).
  state.counters["ns_per_block"] = benchmark::Counter(
      static_cast<double>(blocks),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LogicFrameBlocks)
    ->Arg(300)
    ->Arg(1000)
    ->Arg(3000)
    ->Arg(10000)
    ->Arg(50000)
    ->Unit(benchmark::kMicrosecond);

/// Loading a field of N blocks from the level format into a fresh engine: reading the scene's
/// text, building its objects, waking them (colliders join the physics world) and the first
/// frame with its set-up hooks and first steps. Should grow in step with N.
void BM_LoadBlocks(benchmark::State& state) {
  const int blocks = static_cast<int>(state.range(0));
  const std::string text = levelScene(blocks, 25);
  for (auto _ : state) {
    state.PauseTiming();
    auto game = std::make_unique<BenchGame>();
    engine::Runtime& rt = game->rt;
    rt.registry().add<BenchClock>("BenchClock");
    engine::Engine& e = rt.engine();
    state.ResumeTiming();
    e.loadScene("Bench", rt.loader().readText(text, "bench"));
    e.frame(1.0f / 60.0f);
    state.PauseTiming();
    if (e.objects().size() < static_cast<std::size_t>(blocks))
      state.SkipWithError("the scene did not load");
    game.reset();
    state.ResumeTiming();
  }
  state.counters["blocks"] = static_cast<double>(blocks);
}
BENCHMARK(BM_LoadBlocks)
    ->Arg(1000)
    ->Arg(3000)
    ->Arg(10000)
    ->Arg(30000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

/// The whole first level headless during play: logic and GUI passes, no rendering.
void BM_Level1Frame(benchmark::State& state) {
  BenchGame game;
  engine::Runtime& rt = game.rt;
  engine::Engine& e = rt.engine();
  e.loadScene("Level1", rt.loader().read("Level1"));
  for (int i = 0; i < 700; ++i) e.frame(1.0f / 60.0f);  // past the loading screen and countdown
  game::Score::Time = 1'000'000;  // play on for as long as the benchmark runs
  for (auto _ : state) {
    e.input().beginFrame();
    e.frame(1.0f / 60.0f);
  }
  const auto* gui = e.module<engine::Gui>();
  state.counters["drawn"] = gui ? static_cast<double>(gui->drawList().commands.size()) : -1;
  state.counters["objects"] = static_cast<double>(e.objects().size());
}
BENCHMARK(BM_Level1Frame)->Unit(benchmark::kMicrosecond);

/// The main menu (touch or panel), headless: logic and GUI passes; with `rendered`, also drawn
/// at 1920x1080 with the software renderer offscreen.
void menuFrame(benchmark::State& state, const char* variant, bool rendered) {
  BenchGame game;
  engine::Runtime& rt = game.rt;
  engine::Engine& e = rt.engine();
  e.platform().menuVariant = variant;
  engine::Renderer* renderer = nullptr;
  if (rendered) renderer = &e.addModule(engine::Renderer::offscreen(e, rt.assets(), 1920, 1080));
  e.loadScene("Menu", rt.loader().read("Menu"));
  for (int i = 0; i < 180; ++i) e.frame(1.0f / 60.0f);  // past the slide-ins
  for (auto _ : state) {
    e.input().beginFrame();
    e.frame(1.0f / 60.0f);
    if (renderer) renderer->drawOverlay();
  }
}

void BM_MenuFrame(benchmark::State& state) { menuFrame(state, state.range(0) ? "panel" : "touch", false); }
BENCHMARK(BM_MenuFrame)->Arg(0)->Arg(1)->ArgName("panel")->Unit(benchmark::kMicrosecond);

void BM_MenuFrameRendered(benchmark::State& state) {
  menuFrame(state, state.range(0) ? "panel" : "touch", true);
}
BENCHMARK(BM_MenuFrameRendered)->Arg(0)->Arg(1)->ArgName("panel")->Unit(benchmark::kMillisecond);

}  // namespace
