#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/transform.h"

namespace engine {

/// A scene object: name, tag, active flag, transform and the components it owns. Objects belong
/// to the engine; code holds them through `ObjectRef` or borrows them for the moment.
class Object {
 public:
  Object(Engine& engine, ObjectId id, std::string name);
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  ~Object();

  [[nodiscard]] const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  [[nodiscard]] const std::string& tag() const { return tag_; }
  void setTag(std::string tag);
  [[nodiscard]] bool compareTag(std::string_view tag) const { return tag_ == tag; }

  [[nodiscard]] bool activeSelf() const { return activeSelf_; }
  /// Active itself and every parent active.
  [[nodiscard]] bool activeInHierarchy() const { return activeInHierarchy_; }
  /// Activating runs the enable hooks of its behaviours (and its children's); deactivating the
  /// disable hooks.
  void setActive(bool active);

  [[nodiscard]] Transform& transform() { return transform_; }
  [[nodiscard]] const Transform& transform() const { return transform_; }

  [[nodiscard]] Object* parent() const { return parent_; }
  /// Re-parents, keeping the local transform as it is.
  void setParent(Object* parent);
  [[nodiscard]] const std::vector<Object*>& children() const { return children_; }
  /// Direct child by name, or nullptr.
  [[nodiscard]] Object* findChild(std::string_view name) const;

  template <class T>
  [[nodiscard]] T* getComponent() const {
    Component* c = findComponent(typeSlot<T>(), [](const Component& candidate) {
      return dynamic_cast<const T*>(&candidate) != nullptr;
    });
    return castFound<T>(c);
  }
  /// The first component that `matches` accepts, or nullptr. The answer is remembered under
  /// `slot` (a `typeSlot`, one per matcher) until the next component is added.
  [[nodiscard]] Component* findComponent(std::size_t slot, bool (*matches)(const Component&)) const;
  template <class T>
  [[nodiscard]] T* getComponentInChildren() const {
    if (auto* t = getComponent<T>()) return t;
    for (Object* c : children_)
      if (auto* t = c->getComponentInChildren<T>()) return t;
    return nullptr;
  }
  /// Adds a component made by the caller; the engine wires up a behaviour's hooks.
  Component& addComponent(std::unique_ptr<Component> component, unsigned hooks = 0);
  template <class T, class... A>
  T& addComponent(A&&... args) {
    unsigned hooks = 0;
    if constexpr (std::is_base_of_v<Behaviour, T>) hooks = hookBitsOf<T>();
    return static_cast<T&>(addComponent(std::make_unique<T>(std::forward<A>(args)...), hooks));
  }
  [[nodiscard]] const std::vector<std::unique_ptr<Component>>& components() const {
    return components_;
  }

  /// Every behaviour on this object that handles `message` runs its handler.
  void sendMessage(std::string_view message);

  [[nodiscard]] ObjectId id() const { return id_; }
  [[nodiscard]] Engine& engine() const { return engine_; }
  /// Set once the object is queued for removal at the end of the frame.
  [[nodiscard]] bool destroying() const { return destroying_; }

 private:
  friend class Engine;
  friend class Transform;
  friend class Behaviour;
  void refreshActive(bool parentActive);

  Engine& engine_;
  ObjectId id_;
  std::string name_;
  std::string tag_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool awake_ = false;
  bool destroying_ = false;
  bool transformDirty_ = false;  // queued in the engine's list of moved objects
  Transform transform_;
  Object* parent_ = nullptr;
  std::vector<Object*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  // What lookups by type found (slot, first match or nullptr). Components only ever join the
  // end and leave with the object, so a match stays the first one; only "none" goes stale.
  mutable std::vector<std::pair<std::size_t, Component*>> lookups_;
};

}  // namespace engine
