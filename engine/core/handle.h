#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace engine {

class Component;
class Object;
class Engine;

namespace detail {
[[nodiscard]] std::size_t nextTypeSlot();
}  // namespace detail

/// A small number of the type's own, handed out on first use: where the lookup caches of the
/// engine (modules) and of objects (components) keep what a lookup by this type found.
template <class T>
[[nodiscard]] std::size_t typeSlot() {
  static const std::size_t slot = detail::nextTypeSlot();
  return slot;
}

/// Turns what a lookup by type found back into the type: a plain cast for the usual case of a
/// type derived from the base, a checked one for an interface beside it.
template <class T, class Base>
[[nodiscard]] T* castFound(Base* found) {
  if constexpr (std::is_base_of_v<Base, std::remove_cv_t<T>>)
    return static_cast<T*>(found);
  else
    return dynamic_cast<T*>(found);
}

/// Names one object for its whole life. A slot index plus the slot's generation: once the object
/// is gone the generation moves on and the id no longer resolves.
struct ObjectId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;  // 0 is never used by a live object
  friend bool operator==(const ObjectId&, const ObjectId&) = default;
  [[nodiscard]] bool valid() const { return generation != 0; }
};

/// A reference to a scene object that can tell when the object is gone; a destroyed object is
/// never dereferenced through it.
class ObjectRef {
 public:
  ObjectRef() = default;
  ObjectRef(Object* object);  // NOLINT(google-explicit-constructor): a live object is a valid ref

  [[nodiscard]] Object* get() const;
  /// The live object's first component that `matches` accepts (remembered under `slot`, see
  /// Object::findComponent); nullptr when none does or the object is gone. Lets `Ref<T>` look
  /// up a component without seeing the whole `Object`.
  [[nodiscard]] Component* findComponent(std::size_t slot, bool (*matches)(const Component&)) const;
  [[nodiscard]] Object* operator->() const { return get(); }
  [[nodiscard]] explicit operator bool() const { return get() != nullptr; }
  [[nodiscard]] ObjectId id() const { return id_; }
  /// True when the reference was never set (as opposed to set and since destroyed).
  [[nodiscard]] bool unset() const { return !id_.valid(); }
  void reset() { *this = ObjectRef(); }
  friend bool operator==(const ObjectRef& a, const ObjectRef& b) { return a.id_ == b.id_; }

 private:
  Engine* engine_ = nullptr;
  ObjectId id_;
};

/// A reference to a component of type T on a referenced object.
template <class T>
class Ref {
 public:
  Ref() = default;
  explicit Ref(ObjectRef object) : object_(object) {}
  [[nodiscard]] T* get() const;
  [[nodiscard]] T* operator->() const { return get(); }
  [[nodiscard]] explicit operator bool() const { return get() != nullptr; }
  [[nodiscard]] const ObjectRef& object() const { return object_; }
  ObjectRef& object() { return object_; }

 private:
  ObjectRef object_;
};

// Defined here, not beside Object, so that every file naming a Ref<T> can instantiate it.
template <class T>
T* Ref<T>::get() const {
  Component* c = object_.findComponent(typeSlot<T>(), [](const Component& candidate) {
    return dynamic_cast<const T*>(&candidate) != nullptr;
  });
  return castFound<T>(c);
}

}  // namespace engine
