#pragma once

namespace engine {

template <class Signature>
class Delegate;

/// A handler: an object with one of its member functions, or a free function. Two delegates
/// are equal when they call the same function on the same object, so an event can remove
/// exactly the entry a listener added.
template <class... Args>
class Delegate<void(Args...)> {
 public:
  Delegate() = default;

  template <auto Method, class T>
  [[nodiscard]] static Delegate bind(T* object) {
    return Delegate(object, [](void* o, Args... a) { (static_cast<T*>(o)->*Method)(a...); });
  }
  template <void (*Function)(Args...)>
  [[nodiscard]] static Delegate bind() {
    return Delegate(nullptr, [](void*, Args... a) { Function(a...); });
  }

  void operator()(Args... args) const { stub_(object_, args...); }
  [[nodiscard]] explicit operator bool() const { return stub_ != nullptr; }
  [[nodiscard]] const void* object() const { return object_; }
  friend bool operator==(const Delegate&, const Delegate&) = default;

 private:
  using Stub = void (*)(void*, Args...);
  Delegate(void* object, Stub stub) : object_(object), stub_(stub) {}
  void* object_ = nullptr;
  Stub stub_ = nullptr;
};

}  // namespace engine
