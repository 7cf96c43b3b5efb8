// The two collider queries in a level-like field of unit boxes, 1.5 apart in rows and columns.
// Each case runs 9 times and reports its median.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"

namespace {

using engine::Vec3;

constexpr float kSpacing = 1.5f;

// A field of columns x rows boxes with its lower left box at the origin; the cannon sits below
// the middle of the bottom row (between two columns, as the counts are even).
struct Field {
  Field(int columnCount, int rowCount) : columns(columnCount), rows(rowCount) {
    for (int i = 0; i < columns; ++i)
      for (int j = 0; j < rows; ++j) {
        engine::Object& o = e.createObject("block");
        o.transform().setPosition(
            {static_cast<float>(i) * kSpacing, static_cast<float>(j) * kSpacing, 0});
        o.addComponent<engine::BoxCollider>();
        e.finishCreation(o);
      }
    benchmark::DoNotOptimize(physics.raycast(cannon(), {0, 1, 0}));  // syncs and builds the tree
  }

  [[nodiscard]] Vec3 cannon() const {
    return {static_cast<float>(columns - 1) * kSpacing * 0.5f, -3, 0};
  }
  [[nodiscard]] Vec3 middle() const {
    return {static_cast<float>(columns - 1) * kSpacing * 0.5f,
            static_cast<float>(rows - 1) * kSpacing * 0.5f, 0};
  }

  int columns, rows;
  engine::Engine e;
  engine::Physics& physics = e.addModule(std::make_unique<engine::Physics>(e));
};

void fieldSize(benchmark::internal::Benchmark* b) {
  b->Args({10, 6})->Args({100, 100})->Repetitions(9)->ReportAggregatesOnly(true);
  b->ArgNames({"columns", "rows"});
}

// The beam leaves the cannon steeply to the left across the whole field and stops at the first
// block it meets.
void BM_RaycastBeam(benchmark::State& state) {
  Field f(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  const Vec3 dir = Vec3{-0.3f, 1, 0}.normalized();
  if (!f.physics.raycast(f.cannon(), dir)) state.SkipWithError("the beam should hit a block");
  for (auto _ : state) benchmark::DoNotOptimize(f.physics.raycast(f.cannon(), dir));
}
BENCHMARK(BM_RaycastBeam)->Apply(fieldSize)->Unit(benchmark::kMicrosecond);

// An explosion of radius 3 in the middle of the field.
void BM_OverlapSphere(benchmark::State& state) {
  Field f(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  std::size_t found = 0;
  for (auto _ : state) {
    auto hits = f.physics.overlapSphere(f.middle(), 3);
    found = hits.size();
    benchmark::DoNotOptimize(hits);
  }
  state.counters["boxes"] = static_cast<double>(found);
}
BENCHMARK(BM_OverlapSphere)->Apply(fieldSize)->Unit(benchmark::kMicrosecond);

}  // namespace
