#include "engine/core/engine.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/object.h"
#include "engine/input/input.h"

namespace engine {
namespace {

/// The newest engine of this thread that is not a scratch one: the current one, for the game's
/// static helpers. Per thread, so a scene read on another thread cannot swap the main thread's
/// engine. A plain pointer (no destructor), so an engine that outlives the thread's own objects
/// (a static one) can still leave the list.
thread_local Engine* tNewest = nullptr;

}  // namespace

Engine::Engine() : Engine(Scratch{}) {
  scratch_ = false;
  older_ = tNewest;
  if (older_) older_->newer_ = this;
  tNewest = this;
}

Engine::Engine(Scratch) : input_(std::make_unique<Input>()) {
  slots_.push_back(nullptr);  // slot 0 stays empty so a zero id never resolves
  generations_.push_back(0);
}

Engine::~Engine() {
  unloadAll();
  // One at a time, first to last, forgetting the lookups after each: a module that looks the
  // others up as it ends finds only the ones still there.
  for (auto& m : modules_) {
    m.reset();
    moduleSlots_.clear();
  }
  modules_.clear();
  if (scratch_) return;
  // Out of the list wherever it stands: an older engine may end before a newer one.
  if (newer_)
    newer_->older_ = older_;
  else
    tNewest = older_;
  if (older_) older_->newer_ = newer_;
}

Engine* Engine::current() { return tNewest; }

Module* Engine::findModule(std::size_t slot, bool (*matches)(const Module&)) const {
  Module* found = nullptr;
  for (const auto& m : modules_)
    if (m && matches(*m)) {
      found = m.get();
      break;
    }
  if (slot >= moduleSlots_.size()) moduleSlots_.resize(slot + 1);
  moduleSlots_[slot] = {true, found};
  return found;
}

// --- objects ---------------------------------------------------------------------------------

Object& Engine::createObject(std::string name, Object* parent) {
  std::uint32_t index;
  if (!freeSlots_.empty()) {
    index = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots_.size());
    slots_.push_back(nullptr);
    generations_.push_back(0);
  }
  const std::uint32_t gen = ++generations_[index];
  auto obj = std::make_unique<Object>(*this, ObjectId{index, gen}, std::move(name));
  Object& ref = *obj;
  slots_[index] = &ref;
  objects_.push_back(std::move(obj));
  if (parent) ref.setParent(parent);
  return ref;
}

void Engine::finishCreation(Object& root) {
  std::vector<Object*> subtree;
  collectSubtree(root, subtree);
  wakeAndEnable(subtree);
}

void Engine::wakeAndEnable(const std::vector<Object*>& objects) {
  // Hooks may add components or objects, so nothing here walks a live container: the
  // behaviours to enable are noted during the awake pass, and a component that an awake hook
  // adds to an already woken object has had its hooks from addComponent.
  std::vector<Behaviour*> toEnable;
  for (Object* o : objects) {
    if (o->awake_) continue;
    o->awake_ = true;
    const std::size_t n = o->components_.size();
    for (std::size_t i = 0; i < n; ++i) {
      Component* c = o->components_[i].get();
      if (auto* b = dynamic_cast<Behaviour*>(c)) {
        registerBehaviour(*b);
        toEnable.push_back(b);
      }
      callHook([&] { c->awake(); });
    }
  }
  for (Behaviour* b : toEnable) {
    const Object& o = b->object();
    if (o.activeInHierarchy_ && !o.destroying_ && b->enabled_) callHook([&] { b->onEnable(); });
  }
}

Object& Engine::instantiate(const Template& t, const Vec3& position, const Quat& rotation) {
  Object& o = t.build(*this, nullptr);
  o.transform().setPosition(position);
  o.transform().setRotation(rotation);
  finishCreation(o);
  return o;
}

Object& Engine::instantiate(const Template& t, Object& parent) {
  Object& o = t.build(*this, &parent);
  finishCreation(o);
  return o;
}

void Engine::registerBehaviour(Behaviour& b) {
  pendingStart_.push_back(&b);
  if (b.hooks_ & kHookUpdate) updateList_.push_back(&b);
  if (b.hooks_ & kHookFixedUpdate) {
    b.fixedOrder_ = nextFixedOrder_++;
    b.fixedListed_ = true;
    fixedList_.push_back(&b);
  }
  if (b.hooks_ & kHookGui) guiList_.push_back(&b);
  if (b.hooks_ & kHookDebugDraw) debugList_.push_back(&b);
}

void Engine::collectSubtree(Object& o, std::vector<Object*>& out) {
  out.push_back(&o);
  for (Object* c : o.children_) collectSubtree(*c, out);
}

void Engine::destroy(Object& object) {
  if (object.destroying_) return;
  std::vector<Object*> subtree;
  collectSubtree(object, subtree);
  for (Object* o : subtree) o->destroying_ = true;
  anyDestroyed_ = true;
}

void Engine::destroy(Object& object, float delay) {
  if (delay <= 0) {
    destroy(object);
    return;
  }
  delayed_.push_back({object.id(), time_.time + delay});
}

Object* Engine::resolve(ObjectId id) const {
  if (id.index == 0 || id.index >= slots_.size() || generations_[id.index] != id.generation)
    return nullptr;
  return slots_[id.index];
}

Object* Engine::find(ObjectId id) const { return resolve(id); }

std::vector<Object*> Engine::findObjectsWithTag(std::string_view tag) const {
  std::vector<Object*> out;
  const auto it = byTag_.find(std::string(tag));
  if (it == byTag_.end()) return out;
  for (Object* o : it->second)
    if (o->activeInHierarchy_) out.push_back(o);
  return out;
}

bool Engine::activeNow(const Object& o) { return o.activeInHierarchy(); }

bool Engine::anyActiveWithTag(std::string_view tag) const {
  const auto it = byTag_.find(std::string(tag));
  if (it == byTag_.end()) return false;
  return std::any_of(it->second.begin(), it->second.end(),
                     [](const Object* o) { return o->activeInHierarchy_; });
}

Object* Engine::findByName(std::string_view name) const {
  for (const auto& o : objects_)
    if (!o->destroying_ && o->name_ == name) return o.get();
  return nullptr;
}

void Engine::tagChanged(Object& o, const std::string& oldTag) {
  if (!oldTag.empty())
    if (auto it = byTag_.find(oldTag); it != byTag_.end()) std::erase(it->second, &o);
  if (!o.tag_.empty()) byTag_[o.tag_].push_back(&o);
}

void Engine::markMoved(Object& o) {
  if (!o.transformDirty_) {
    o.transformDirty_ = true;
    moved_.push_back(&o);
  }
  for (Object* c : o.children_) markMoved(*c);
}

std::vector<Object*> Engine::takeMovedObjects() {
  std::vector<Object*> out;
  takeMovedObjects(out);
  return out;
}

void Engine::takeMovedObjects(std::vector<Object*>& out) {
  out.clear();
  out.swap(moved_);  // each keeps its room
  for (Object* o : out) o->transformDirty_ = false;
}

// --- scenes ----------------------------------------------------------------------------------

void Engine::loadScene(std::string_view name) {
  pending_ = std::make_unique<PendingLoad>(PendingLoad{std::string(name), nullptr});
}

void Engine::loadScene(int index) {
  if (index < 0 || index >= static_cast<int>(sceneList_.size())) {
    log_.write("Scene index " + std::to_string(index) + " is not in the scene list");
    return;
  }
  loadScene(sceneList_[static_cast<std::size_t>(index)]);
}

void Engine::loadScene(std::string name, std::unique_ptr<SceneData> data) {
  pending_ = std::make_unique<PendingLoad>(PendingLoad{std::move(name), std::move(data)});
}

int Engine::sceneIndex() const {
  const auto it = std::find(sceneList_.begin(), sceneList_.end(), sceneName_);
  return it == sceneList_.end() ? -1 : static_cast<int>(it - sceneList_.begin());
}

void Engine::applyPendingLoad() {
  std::unique_ptr<PendingLoad> req = std::move(pending_);
  std::unique_ptr<SceneData> data = std::move(req->data);
  if (!data) {
    if (std::find(sceneList_.begin(), sceneList_.end(), req->name) == sceneList_.end()) {
      log_.write("Scene '" + req->name + "' is not in the scene list");
      return;
    }
    try {
      if (!sceneSource_) throw SceneError("no scene source");
      data = sceneSource_(req->name);
    } catch (const std::exception& e) {
      log_.write("Scene '" + req->name + "' could not be loaded: " + e.what());
      return;
    }
  }
  unloadAll();
  // A scene's fixed steps count from its own first frame, whatever time the last scene left
  // over, so a level steps the same whenever it is loaded (and its replay as it was played).
  accumulator_ = 0;
  sceneName_ = req->name;
  sceneData_ = std::move(data);
  const std::size_t first = objects_.size();
  try {
    sceneData_->build(*this);
  } catch (const std::exception& e) {
    log_.write("Scene '" + sceneName_ + "' could not be built: " + e.what());
  }
  // Wake the whole scene in file order (every awake hook, then every enable hook), so awake
  // hooks see every object of the scene.
  std::vector<Object*> all;
  for (std::size_t i = first; i < objects_.size(); ++i)
    if (!objects_[i]->parent_) collectSubtree(*objects_[i], all);
  wakeAndEnable(all);
}

void Engine::unloadAll() {
  // On-destroy hooks may spawn objects (an effect where something was); they belong to the old
  // scene too. A few rounds, so a hook that spawns on every destroy cannot hang the load.
  for (int round = 0; round < kUnloadRounds && !objects_.empty(); ++round) {
    for (const auto& o : objects_) o->destroying_ = true;
    anyDestroyed_ = true;
    flushDestroyed();
  }
  if (!objects_.empty()) {
    // Whatever the last round's hooks spawned goes without hooks of its own: it must not live
    // on into the next scene, and running its hooks could spawn yet more.
    log_.write("Scene '" + sceneName_ + "': " + std::to_string(objects_.size()) +
               " objects spawned while it unloaded were removed without their destroy hooks");
    for (const auto& o : objects_) {
      o->destroying_ = true;
      for (const auto& c : o->components_)
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) b->destroyed_ = true;
    }
    anyDestroyed_ = true;
    flushDestroyed();
  }
  delayed_.clear();
  sceneData_.reset();
}

// --- the frame -------------------------------------------------------------------------------

void Engine::frame(float unscaledDelta) {
  time_.unscaledDeltaTime = unscaledDelta;
  time_.deltaTime = unscaledDelta * time_.timeScale;
  time_.unscaledTime += unscaledDelta;
  time_.time += time_.deltaTime;
  ++time_.frameCount;

  // Before any hook reads the input: a press on a button is the button's, not the game's.
  input_->claimPresses([this](float x, float y) {
    return std::any_of(modules_.begin(), modules_.end(),
                       [&](const auto& m) { return m->controlAt({x, y}); });
  });
  if (pending_) applyPendingLoad();
  runStarts();
  runPhysicsSteps();
  runUpdates();
  for (const auto& m : modules_) callHook([&] { m->lateUpdate(time_.deltaTime); });
  for (std::size_t i = 0; i < delayed_.size();) {
    if (delayed_[i].due <= time_.time) {
      if (Object* o = resolve(delayed_[i].id)) destroy(*o);
      delayed_[i] = delayed_.back();
      delayed_.pop_back();
    } else {
      ++i;
    }
  }
  if (debugView_) {
    const std::size_t n = debugList_.size();
    for (std::size_t i = 0; i < n; ++i) {
      Behaviour* b = debugList_[i];
      if (b && !b->destroyed_ && b->isActiveAndEnabled()) callHook([&] { b->debugDraw(); });
    }
  }
  for (const auto& m : modules_) callHook([&] { m->render(); });
  for (const auto& m : modules_) callHook([&] { m->guiPasses(); });
  flushDestroyed();
}

void Engine::drawWorld(Frame& frame) {
  for (const auto& m : modules_) callHook([&] { m->drawWorld(frame); });
}

void Engine::drawScreen(Frame& frame) {
  for (const auto& m : modules_) callHook([&] { m->drawScreen(frame); });
}

void Engine::runStarts() {
  // Index loop: a set-up hook may create objects, whose behaviours then start this frame too.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
    Behaviour* b = pendingStart_[i];
    if (!b) continue;
    if (b->destroyed_ || b->object().destroying()) continue;
    if (!b->isActiveAndEnabled()) {
      pendingStart_[kept++] = b;
      continue;
    }
    b->started_ = true;
    callHook([&] { b->start(); });
  }
  pendingStart_.resize(kept);
}

void Engine::runPhysicsSteps() {
  accumulator_ += time_.deltaTime;
  int steps = 0;
  while (accumulator_ >= Time::kFixedDelta - 1e-6f) {
    accumulator_ -= Time::kFixedDelta;
    if (++steps > kMaxStepsPerFrame) {
      accumulator_ = 0;
      break;
    }
    // Behaviours that join during the step wait for the next one; woken ones come in at their
    // place, so the cursor moves along with an insertion before it.
    const std::uint64_t joinedBefore = nextFixedOrder_;
    for (fixedCursor_ = 0; fixedCursor_ < fixedList_.size(); ++fixedCursor_) {
      Behaviour* b = fixedList_[fixedCursor_];
      if (b->fixedOrder_ >= joinedBefore) break;
      if (!b->fixedAsleep_ && b->started_ && !b->destroyed_ && b->isActiveAndEnabled())
        callHook([&] { b->fixedUpdate(); });
    }
    fixedCursor_ = kNotStepping;
    if (anyFellAsleep_) {
      anyFellAsleep_ = false;
      std::erase_if(fixedList_, [](Behaviour* b) {
        if (!b->fixedAsleep_) return false;
        b->fixedListed_ = false;
        return true;
      });
    }
    for (const auto& m : modules_) callHook([&] { m->afterPhysicsStep(); });
  }
  if (accumulator_ < 0) accumulator_ = 0;
}

void Engine::sleepFixed(Behaviour& b) {
  if (!(b.hooks_ & kHookFixedUpdate) || b.fixedAsleep_) return;
  b.fixedAsleep_ = true;
  anyFellAsleep_ = true;
}

void Engine::wakeFixed(Behaviour& b) {
  if (!b.fixedAsleep_ || b.destroyed_) return;
  b.fixedAsleep_ = false;
  if (b.fixedListed_) return;  // fell asleep this step: still in its place
  const auto at = std::lower_bound(
      fixedList_.begin(), fixedList_.end(), b.fixedOrder_,
      [](const Behaviour* x, std::uint64_t order) { return x->fixedOrder_ < order; });
  const auto index = static_cast<std::size_t>(at - fixedList_.begin());
  fixedList_.insert(at, &b);
  b.fixedListed_ = true;
  if (fixedCursor_ != kNotStepping && index <= fixedCursor_) ++fixedCursor_;
}

void Engine::wakeFixedUpdates(Object& object) {
  for (const auto& c : object.components_)
    if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->fixedAsleep_) wakeFixed(*b);
}

void Behaviour::sleepFixedUpdate() { engine().sleepFixed(*this); }

void Behaviour::wakeFixedUpdate() { engine().wakeFixed(*this); }

void Engine::runUpdates() {
  const std::size_t n = updateList_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Behaviour* b = updateList_[i];
    if (b && b->started_ && !b->destroyed_ && b->isActiveAndEnabled())
      callHook([&] { b->update(); });
  }
}

void Engine::flushDestroyed() {
  if (!anyDestroyed_) return;
  anyDestroyed_ = false;
  // On-destroy hooks may destroy more (their own parents, say): repeat until nothing is left.
  // Each round removes exactly the objects it ran the hooks of; ones destroyed by those hooks
  // wait for the next round, so nothing leaves without its hooks or stays listed once freed.
  for (;;) {
    std::vector<Object*> leaving;
    for (const auto& o : objects_)
      if (o->destroying_) leaving.push_back(o.get());
    if (leaving.empty()) break;
    // Children leave with their parent, also one put under it after it was destroyed.
    for (std::size_t i = 0; i < leaving.size(); ++i)
      for (Object* c : leaving[i]->children_)
        if (!c->destroying_) {
          c->destroying_ = true;
          leaving.push_back(c);
        }
    for (Object* o : leaving) {
      // By index: an on-destroy hook may add a component; it is destroyed as well.
      for (std::size_t i = 0; i < o->components_.size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(o->components_[i].get());
        if (!b || b->destroyed_) continue;
        b->destroyed_ = true;
        if (o->awake_) callHook([&] { b->onDestroy(); });
      }
    }
    for (Object* o : leaving)
      for (const auto& m : modules_) callHook([&] { m->onObjectDestroyed(*o); });

    const std::unordered_set<const Object*> gone(leaving.begin(), leaving.end());
    const auto isGone = [&gone](const Object* o) { return gone.count(o) != 0; };
    auto dropBehaviours = [](std::vector<Behaviour*>& list) {
      std::erase_if(list, [](Behaviour* b) { return b->destroyed_; });
    };
    dropBehaviours(pendingStart_);
    dropBehaviours(updateList_);
    dropBehaviours(fixedList_);
    dropBehaviours(guiList_);
    dropBehaviours(debugList_);
    std::erase_if(moved_, isGone);
    for (auto& [tag, list] : byTag_) std::erase_if(list, isGone);
    for (Object* o : leaving) {
      if (o->parent_ && !isGone(o->parent_)) std::erase(o->parent_->children_, o);
      // A child put under a leaving object during the hooks: it follows next round.
      for (Object* c : o->children_)
        if (!isGone(c)) {
          c->parent_ = nullptr;
          c->destroying_ = true;
        }
      slots_[o->id_.index] = nullptr;
      ++generations_[o->id_.index];
      freeSlots_.push_back(o->id_.index);
    }
    std::erase_if(objects_,
                  [&isGone](const std::unique_ptr<Object>& o) { return isGone(o.get()); });
  }
}

}  // namespace engine
