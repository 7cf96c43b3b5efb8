#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/module.h"
#include "engine/core/platform_info.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"

namespace engine {

class Behaviour;
class Frame;
class Input;
class Object;

/// Owns the objects of the running scene and runs the frame. One engine runs at a time on a
/// thread; the game's static helpers reach it through `current()`.
class Engine {
 public:
  /// Tag of an engine that only holds scene data being checked: it never becomes current.
  struct Scratch {
    explicit Scratch() = default;
  };

  /// Becomes the current engine of this thread until it ends (the one before it comes back).
  /// End it on the thread that made it.
  Engine();
  /// A scratch engine: the current engine stays what it was.
  explicit Engine(Scratch);
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  ~Engine();

  /// This thread's running engine (the newest one made here that still exists), or nullptr.
  [[nodiscard]] static Engine* current();

  [[nodiscard]] Time& time() { return time_; }
  [[nodiscard]] Log& log() { return log_; }
  [[nodiscard]] Random& random() { return random_; }
  [[nodiscard]] Input& input() { return *input_; }
  [[nodiscard]] PlatformInfo& platform() { return platform_; }

  // --- modules -------------------------------------------------------------------------------
  template <class M>
  M& addModule(std::unique_ptr<M> module) {
    M& ref = *module;
    modules_.push_back(std::move(module));
    moduleSlots_.clear();  // a type that had no module may have one now
    return ref;
  }
  /// The first module (in the order added) that is an M, or nullptr; after the first call a
  /// lookup in a table indexed by the type's slot.
  template <class M>
  [[nodiscard]] M* module() const {
    const std::size_t slot = typeSlot<M>();
    if (slot < moduleSlots_.size() && moduleSlots_[slot].known)
      return castFound<M>(moduleSlots_[slot].module);
    return castFound<M>(findModule(slot, [](const Module& candidate) {
      return dynamic_cast<const M*>(&candidate) != nullptr;
    }));
  }

  // --- objects -------------------------------------------------------------------------------
  /// Makes an object with no components. Its hooks start once `finishCreation` runs on it (or
  /// on one of its parents); scene building and `instantiate` do that for you.
  Object& createObject(std::string name, Object* parent = nullptr);
  /// Wakes a freshly built subtree, then runs the enable hooks of its active behaviours.
  void finishCreation(Object& root);
  /// Copies a template at a world position and rotation.
  Object& instantiate(const Template& t, const Vec3& position, const Quat& rotation);
  /// Copies a template as a child of `parent`, keeping the template's local transform.
  Object& instantiate(const Template& t, Object& parent);

  /// Removes the object and its children at the end of this frame.
  void destroy(Object& object);
  /// Removes it once `delay` seconds of game time have passed.
  void destroy(Object& object, float delay);

  [[nodiscard]] Object* find(ObjectId id) const;
  /// All active objects with this tag, in creation order.
  [[nodiscard]] std::vector<Object*> findObjectsWithTag(std::string_view tag) const;
  /// The first active object with the tag that `accepts` takes, or nullptr; copies nothing.
  template <class Accepts>
  [[nodiscard]] Object* findWithTag(std::string_view tag, Accepts&& accepts) const {
    const auto it = byTag_.find(std::string(tag));
    if (it == byTag_.end()) return nullptr;
    for (Object* o : it->second)
      if (activeNow(*o) && accepts(*o)) return o;
    return nullptr;
  }
  /// Whether the object is active in the hierarchy (for the templates here, which see Object
  /// only declared).
  [[nodiscard]] static bool activeNow(const Object& o);
  [[nodiscard]] bool anyActiveWithTag(std::string_view tag) const;
  /// The first object with this name anywhere in the scene, or nullptr.
  [[nodiscard]] Object* findByName(std::string_view name) const;
  /// Every object of the scene, in creation order (destroyed ones until the frame ends).
  [[nodiscard]] const std::vector<std::unique_ptr<Object>>& objects() const { return objects_; }

  // --- scenes --------------------------------------------------------------------------------
  void setSceneSource(SceneSource source) { sceneSource_ = std::move(source); }
  /// The game's scene list: a scene's index is its position here.
  void setSceneList(std::vector<std::string> names) { sceneList_ = std::move(names); }
  [[nodiscard]] const std::vector<std::string>& sceneList() const { return sceneList_; }
  /// Asks for a scene; it loads at the start of the next frame. An unknown name logs one line
  /// then and the current scene keeps running.
  void loadScene(std::string_view name);
  void loadScene(int index);
  /// Loads a scene read elsewhere (a file given on the command line), at the next frame.
  void loadScene(std::string name, std::unique_ptr<SceneData> data);
  [[nodiscard]] const std::string& sceneName() const { return sceneName_; }
  /// Index in the scene list, or -1 for a scene that is not in it.
  [[nodiscard]] int sceneIndex() const;
  [[nodiscard]] bool sceneLoadPending() const { return pending_ != nullptr; }

  // --- the frame -----------------------------------------------------------------------------
  /// Runs one frame of `unscaledDelta` seconds of real time (steps 2 to 8 of the frame order;
  /// the platform has read its events into the input first). Before anything else the input
  /// learns which of the frame's presses landed on a module's control (Module::controlAt).
  void frame(float unscaledDelta);
  /// Has every module add what it shows of the world to `frame` (Module::drawWorld), in the
  /// order added, each under the hook guard; a renderer calls it from its render hook.
  void drawWorld(Frame& frame);
  /// The same for what the modules show on the screen (Module::drawScreen), after the frame.
  void drawScreen(Frame& frame);
  /// Physics steps a frame may run at most; the rest of a long frame is dropped.
  static constexpr int kMaxStepsPerFrame = 50;
  /// Destroy rounds an unload runs for objects that on-destroy hooks spawn; what the last round
  /// spawns is removed without hooks, with a log line.
  static constexpr int kUnloadRounds = 4;

  /// The debug view: the debug-draw hooks run every frame (editor markers).
  void setDebugView(bool on) { debugView_ = on; }
  [[nodiscard]] bool debugView() const { return debugView_; }

  void requestQuit() { quit_ = true; }
  [[nodiscard]] bool quitRequested() const { return quit_; }

  /// Behaviours with a GUI hook, in creation order (the GUI module sorts them by depth).
  [[nodiscard]] const std::vector<Behaviour*>& guiBehaviours() const { return guiList_; }
  /// Behaviours with a debug-draw hook (the engine's debug view calls them).
  [[nodiscard]] const std::vector<Behaviour*>& debugDrawBehaviours() const { return debugList_; }
  /// Wakes the object's behaviours that sleep through the physics steps
  /// (Behaviour::sleepFixedUpdate); whatever starts driving the object (a tween) calls it.
  void wakeFixedUpdates(Object& object);
  /// Objects whose transform changed since the last call; each appears once.
  [[nodiscard]] std::vector<Object*> takeMovedObjects();
  /// The same into `out` (its contents replaced), so that a caller taking them every step
  /// allocates nothing.
  void takeMovedObjects(std::vector<Object*>& out);

  /// Runs `fn` the way the engine runs a hook: an exception that escapes is logged as one line.
  template <class Fn>
  void callHook(Fn&& fn) {
    guarded(log_, GuardLog::Exception, std::forward<Fn>(fn));
  }

 private:
  friend class Object;
  friend class Behaviour;
  friend class Transform;
  friend class ObjectRef;

  struct PendingLoad {
    std::string name;
    std::unique_ptr<SceneData> data;  // null: read it through the scene source
  };
  struct DelayedDestroy {
    ObjectId id;
    float due;
  };

  struct ModuleSlot {
    bool known = false;        // looked up since the last module came or went
    Module* module = nullptr;  // what that found
  };

  /// Scans the modules for the first one `matches` accepts and remembers it under `slot`.
  Module* findModule(std::size_t slot, bool (*matches)(const Module&)) const;
  void applyPendingLoad();
  void unloadAll();
  void runStarts();
  void runPhysicsSteps();
  void sleepFixed(Behaviour& b);
  void wakeFixed(Behaviour& b);
  void runUpdates();
  void flushDestroyed();
  void registerBehaviour(Behaviour& b);
  void wakeAndEnable(const std::vector<Object*>& objects);
  void tagChanged(Object& o, const std::string& oldTag);
  void markMoved(Object& o);
  void collectSubtree(Object& o, std::vector<Object*>& out);
  [[nodiscard]] Object* resolve(ObjectId id) const;

  Time time_;
  Log log_;
  Random random_;
  std::unique_ptr<Input> input_;
  PlatformInfo platform_;
  bool scratch_ = true;
  // This thread's engines, oldest to newest (a scratch engine is in no list).
  Engine* older_ = nullptr;
  Engine* newer_ = nullptr;
  std::vector<std::unique_ptr<Module>> modules_;
  mutable std::vector<ModuleSlot> moduleSlots_;  // indexed by typeSlot

  std::vector<std::unique_ptr<Object>> objects_;
  std::vector<Object*> slots_;
  std::vector<std::uint32_t> generations_;
  std::vector<std::uint32_t> freeSlots_;
  std::unordered_map<std::string, std::vector<Object*>> byTag_;

  std::vector<Behaviour*> pendingStart_;
  std::vector<Behaviour*> updateList_;
  // Behaviours the physics steps visit, in the order they joined (fixedOrder_); sleeping ones
  // leave it after the step they fell asleep in and come back into their place when woken.
  std::vector<Behaviour*> fixedList_;
  static constexpr std::size_t kNotStepping = static_cast<std::size_t>(-1);
  std::size_t fixedCursor_ = kNotStepping;  // the entry of fixedList_ whose hook runs now
  std::uint64_t nextFixedOrder_ = 0;
  bool anyFellAsleep_ = false;
  std::vector<Behaviour*> guiList_;
  std::vector<Behaviour*> debugList_;
  std::vector<Object*> moved_;
  std::vector<DelayedDestroy> delayed_;
  bool anyDestroyed_ = false;

  SceneSource sceneSource_;
  std::vector<std::string> sceneList_;
  std::string sceneName_;
  std::unique_ptr<SceneData> sceneData_;  // keeps the scene's templates alive
  std::unique_ptr<PendingLoad> pending_;
  float accumulator_ = 0;
  bool quit_ = false;
  bool debugView_ = false;
};

}  // namespace engine
