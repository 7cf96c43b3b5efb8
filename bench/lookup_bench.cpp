// The lookups behaviours make many times a frame: a module by type, a component by type on an
// object, and a component through a reference. Each has the engine's usual set to look past.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/handle.h"
#include "engine/core/module.h"
#include "engine/core/object.h"

namespace {

template <int N>
class BenchModule final : public engine::Module {};

template <int N>
class BenchComponent final : public engine::Component {};

/// Eight modules, as the runtime adds; the one asked for is added last.
void addModules(engine::Engine& e) {
  e.addModule(std::make_unique<BenchModule<0>>());
  e.addModule(std::make_unique<BenchModule<1>>());
  e.addModule(std::make_unique<BenchModule<2>>());
  e.addModule(std::make_unique<BenchModule<3>>());
  e.addModule(std::make_unique<BenchModule<4>>());
  e.addModule(std::make_unique<BenchModule<5>>());
  e.addModule(std::make_unique<BenchModule<6>>());
  e.addModule(std::make_unique<BenchModule<7>>());
}

/// An object with five components, like a candy block; the one asked for is the last.
engine::Object& addObject(engine::Engine& e) {
  engine::Object& o = e.createObject("Block");
  o.addComponent<BenchComponent<0>>();
  o.addComponent<BenchComponent<1>>();
  o.addComponent<BenchComponent<2>>();
  o.addComponent<BenchComponent<3>>();
  o.addComponent<BenchComponent<4>>();
  e.finishCreation(o);
  return o;
}

void BM_ModuleLookup(benchmark::State& state) {
  engine::Engine e;
  addModules(e);
  for (auto _ : state) benchmark::DoNotOptimize(e.module<BenchModule<7>>());
}
BENCHMARK(BM_ModuleLookup);

void BM_ComponentLookup(benchmark::State& state) {
  engine::Engine e;
  const engine::Object& o = addObject(e);
  for (auto _ : state) benchmark::DoNotOptimize(o.getComponent<BenchComponent<4>>());
}
BENCHMARK(BM_ComponentLookup);

void BM_RefLookup(benchmark::State& state) {
  engine::Engine e;
  const engine::Ref<BenchComponent<4>> ref{engine::ObjectRef(&addObject(e))};
  for (auto _ : state) benchmark::DoNotOptimize(ref.get());
}
BENCHMARK(BM_RefLookup);

}  // namespace
