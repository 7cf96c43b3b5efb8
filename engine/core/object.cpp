#include "engine/core/object.h"

#include <algorithm>
#include <atomic>

#include "engine/core/engine.h"

namespace engine {

Object::Object(Engine& engine, ObjectId id, std::string name)
    : engine_(engine), id_(id), name_(std::move(name)), transform_(*this) {}

Object::~Object() = default;

void Object::setTag(std::string tag) {
  if (tag == tag_) return;
  std::string old = std::move(tag_);
  tag_ = std::move(tag);
  engine_.tagChanged(*this, old);
}

void Object::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void Object::refreshActive(bool parentActive) {
  const bool now = parentActive && activeSelf_;
  if (now != activeInHierarchy_) {
    activeInHierarchy_ = now;
    if (awake_ && !destroying_) {
      // By index, up to the components there were: a hook may add one (it gets its own enable).
      const std::size_t n = components_.size();
      for (std::size_t i = 0; i < n; ++i) {
        auto* b = dynamic_cast<Behaviour*>(components_[i].get());
        if (!b || !b->enabled_) continue;
        engine_.callHook([&] { now ? b->onEnable() : b->onDisable(); });
        // A hook that flipped the object again has already told everyone.
        if (activeInHierarchy_ != now) return;
      }
    }
  }
  for (std::size_t i = 0; i < children_.size(); ++i)
    children_[i]->refreshActive(activeInHierarchy_);
}

void Object::setParent(Object* parent) {
  if (parent_ == parent) return;
  // Under itself or one of its own children would make a loop in the hierarchy: refused.
  for (const Object* p = parent; p; p = p->parent_)
    if (p == this) return;
  if (parent_) std::erase(parent_->children_, this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
  engine_.markMoved(*this);
}

Object* Object::findChild(std::string_view name) const {
  for (Object* c : children_)
    if (c->name_ == name) return c;
  return nullptr;
}

Component* Object::findComponent(std::size_t slot, bool (*matches)(const Component&)) const {
  for (const auto& [s, found] : lookups_)
    if (s == slot) return found;
  Component* found = nullptr;
  for (const auto& c : components_)
    if (matches(*c)) {
      found = c.get();
      break;
    }
  lookups_.emplace_back(slot, found);
  return found;
}

Component& Object::addComponent(std::unique_ptr<Component> component, unsigned hooks) {
  component->object_ = this;
  Component& ref = *component;
  components_.push_back(std::move(component));
  // The newcomer may be what an earlier lookup found none of.
  std::erase_if(lookups_, [](const auto& entry) { return entry.second == nullptr; });
  if (auto* b = dynamic_cast<Behaviour*>(&ref)) {
    b->hooks_ = hooks;
    if (awake_) {
      // Added to a live object: wake it at once, as scene building would have.
      engine_.registerBehaviour(*b);
      engine_.callHook([&] { b->awake(); });
      if (activeInHierarchy_ && b->enabled_) engine_.callHook([&] { b->onEnable(); });
    }
  } else if (awake_) {
    engine_.callHook([&] { ref.awake(); });
  }
  return ref;
}

void Object::sendMessage(std::string_view message) {
  // By index and on a copy of each handler: a handler may add components or handlers.
  const std::size_t n = components_.size();
  for (std::size_t i = 0; i < n; ++i) {
    auto* b = dynamic_cast<Behaviour*>(components_[i].get());
    if (!b) continue;
    const std::size_t m = b->messages_.size();
    for (std::size_t k = 0; k < m; ++k) {
      if (b->messages_[k].first != message) continue;
      const std::function<void()> handler = b->messages_[k].second;
      engine_.callHook(handler);
    }
  }
}

// --- Component / Behaviour / ObjectRef ------------------------------------------------------

Engine& Component::engine() const { return object_->engine(); }

Log& Behaviour::log() const { return engine().log(); }

void Behaviour::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  Object& o = object();
  if (o.awake_ && o.activeInHierarchy() && !o.destroying())
    engine().callHook([&] { enabled ? onEnable() : onDisable(); });
}

bool Behaviour::isActiveAndEnabled() const { return enabled_ && object().activeInHierarchy(); }

ObjectRef::ObjectRef(Object* object) {
  if (object) {
    engine_ = &object->engine();
    id_ = object->id();
  }
}

Object* ObjectRef::get() const { return engine_ ? engine_->resolve(id_) : nullptr; }

Component* ObjectRef::findComponent(std::size_t slot, bool (*matches)(const Component&)) const {
  const Object* o = get();
  return o ? o->findComponent(slot, matches) : nullptr;
}

std::size_t detail::nextTypeSlot() {
  static std::atomic<std::size_t> next{0};
  return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace engine
