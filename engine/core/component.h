#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Object;
class Engine;
class Log;

/// Anything an object carries. Owned by its object.
class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  [[nodiscard]] Object& object() const { return *object_; }
  [[nodiscard]] Engine& engine() const;
  /// The type name the data files use, set by the registry (empty for code-made components).
  [[nodiscard]] const std::string& typeName() const { return typeName_; }

  /// Runs once when the object has been built, before any enable or set-up hook.
  virtual void awake() {}

 private:
  friend class Object;
  friend class ComponentRegistry;
  Object* object_ = nullptr;
  std::string typeName_;
};

/// Which hooks a behaviour overrides; lets the engine keep a list per hook and skip the rest.
enum HookBits : unsigned {
  kHookUpdate = 1u << 0,
  kHookFixedUpdate = 1u << 1,
  kHookGui = 1u << 2,
  kHookDebugDraw = 1u << 3,
};

/// Game logic attached to an object. The engine calls the hooks in the frame order of the
/// engine contract: enable, set-up (before the first frame), every physics step, every frame,
/// the GUI pass, destroy.
class Behaviour : public Component {
 public:
  virtual void onEnable() {}
  virtual void onDisable() {}
  virtual void start() {}
  virtual void fixedUpdate() {}
  virtual void update() {}
  /// One immediate-mode GUI pass; may run several times per frame.
  virtual void onGui() {}
  /// Draws editor markers; only the engine's debug view calls it.
  virtual void debugDraw() {}
  virtual void onDestroy() {}

  [[nodiscard]] bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  /// Active in the hierarchy and enabled.
  [[nodiscard]] bool isActiveAndEnabled() const;
  [[nodiscard]] bool started() const { return started_; }

  /// Leaves the physics steps once this call returns, until woken: a behaviour with nothing to
  /// do while its object rests is then not visited at all. A tween starting on the object wakes
  /// it (Engine::wakeFixedUpdates), as does wakeFixedUpdate.
  void sleepFixedUpdate();
  /// Back into the physics steps in its own place among the others: later in this step if its
  /// turn has not come yet, else from the next.
  void wakeFixedUpdate();
  [[nodiscard]] bool fixedUpdateAsleep() const { return fixedAsleep_; }

  /// Handlers of named messages sent to the object (`Object::sendMessage`).
  void onMessage(std::string name, std::function<void()> handler) {
    messages_.emplace_back(std::move(name), std::move(handler));
  }

  [[nodiscard]] unsigned hooks() const { return hooks_; }

 protected:
  [[nodiscard]] Log& log() const;

 private:
  friend class Engine;
  friend class Object;
  template <class T>
  friend unsigned hookBitsOf();
  bool enabled_ = true;
  bool started_ = false;
  bool destroyed_ = false;
  bool fixedAsleep_ = false;
  bool fixedListed_ = false;      // in the engine's list of behaviours the steps visit
  std::uint64_t fixedOrder_ = 0;  // place in that list: the order behaviours joined it
  unsigned hooks_ = 0;
  std::vector<std::pair<std::string, std::function<void()>>> messages_;
};

/// Works out at compile time which hooks T overrides.
template <class T>
unsigned hookBitsOf() {
  unsigned bits = 0;
  if constexpr (!std::is_same_v<decltype(&T::update), void (Behaviour::*)()>) bits |= kHookUpdate;
  if constexpr (!std::is_same_v<decltype(&T::fixedUpdate), void (Behaviour::*)()>)
    bits |= kHookFixedUpdate;
  if constexpr (!std::is_same_v<decltype(&T::onGui), void (Behaviour::*)()>) bits |= kHookGui;
  if constexpr (!std::is_same_v<decltype(&T::debugDraw), void (Behaviour::*)()>)
    bits |= kHookDebugDraw;
  return bits;
}

}  // namespace engine
