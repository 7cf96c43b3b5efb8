#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "tests/engine/core/recorder.h"

namespace engine::test {

/// A scene made by code: a stand-in for a scene file.
class CodeScene final : public SceneData {
 public:
  explicit CodeScene(std::function<void(Engine&)> make) : make_(std::move(make)) {}
  void build(Engine& engine) const override { make_(engine); }

 private:
  std::function<void(Engine&)> make_;
};

/// An engine with its log kept in memory and a journal for recorders. The journal is declared
/// first so it outlives the engine, whose teardown still runs on-destroy hooks.
class EngineFixture : public ::testing::Test {
 protected:
  EngineFixture() { engine.log().setKeepLines(true); }

  /// An object carrying a recorder; its hooks start once `finishCreation` runs on it.
  Object& make(const std::string& name, Object* parent = nullptr) {
    Object& o = engine.createObject(name, parent);
    o.addComponent<Recorder>(journal);
    return o;
  }
  /// An object with a recorder, awake and enabled at once.
  Object& spawn(const std::string& name, Object* parent = nullptr) {
    Object& o = make(name, parent);
    engine.finishCreation(o);
    return o;
  }
  static Recorder& recorder(Object& o) { return *o.getComponent<Recorder>(); }

  /// The journal so far, emptied.
  Journal take() { return std::exchange(journal, {}); }

  /// One frame of exactly one physics step at time scale 1.
  void step() { engine.frame(kStep); }
  static constexpr float kStep = 0.02f;

  Journal journal;
  Engine engine;
};

}  // namespace engine::test
