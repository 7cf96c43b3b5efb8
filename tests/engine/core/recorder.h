#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/module.h"
#include "engine/core/object.h"

namespace engine::test {

/// What the hooks saw, in order: "Name.hook".
using Journal = std::vector<std::string>;

/// A behaviour that writes every hook call into a shared journal, then runs the action the
/// test gave for that hook (spawn, destroy, throw...).
class Recorder final : public Behaviour {
 public:
  using Action = std::function<void(Recorder&)>;
  explicit Recorder(Journal& journal) : journal_(journal) {}

  /// Runs `action` every time `hook` ("awake", "enable", "start", "fixed", "update",
  /// "disable", "destroy") is called.
  Recorder& on(const std::string& hook, Action action) {
    actions_[hook] = std::move(action);
    return *this;
  }

  void awake() override { note("awake"); }
  void onEnable() override { note("enable"); }
  void onDisable() override { note("disable"); }
  void start() override { note("start"); }
  void fixedUpdate() override { note("fixed"); }
  void update() override { note("update"); }
  void onDestroy() override { note("destroy"); }

 private:
  void note(const std::string& hook) {
    journal_.push_back(object().name() + "." + hook);
    if (const auto it = actions_.find(hook); it != actions_.end() && it->second) {
      const Action action = it->second;  // the action may replace itself
      action(*this);
    }
  }
  Journal& journal_;
  std::map<std::string, Action> actions_;
};

/// A module that writes its calls into the same journal.
class RecordingModule final : public Module {
 public:
  explicit RecordingModule(Journal& journal) : journal_(journal) {}
  void afterPhysicsStep() override { journal_.push_back("module.step"); }
  void lateUpdate(float scaledDelta) override {
    journal_.push_back("module.late");
    lastScaledDelta = scaledDelta;
  }
  void render() override { journal_.push_back("module.render"); }
  void guiPasses() override { journal_.push_back("module.gui"); }
  void onObjectDestroyed(Object& object) override {
    journal_.push_back("module.gone." + object.name());
  }
  float lastScaledDelta = -1;

 private:
  Journal& journal_;
};

}  // namespace engine::test
