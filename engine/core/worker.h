#pragma once

#include <functional>
#include <memory>
#include <thread>
#include <utility>

namespace engine {

/// Work on a thread of its own, joined when the Worker goes (as std::jthread, which not every
/// standard library here has). On a target without threads (the browser build) the work runs
/// at once, inside the constructor: callers see it finished, never lost.
class Worker final {
 public:
  Worker() = default;
  explicit Worker(std::function<void()> work) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    work();
#else
    thread_ = std::thread(std::move(work));
#endif
  }
  Worker(Worker&&) noexcept = default;
  Worker& operator=(Worker&& other) noexcept {
    join();
    thread_ = std::move(other.thread_);
    return *this;
  }
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;
  ~Worker() { join(); }

  /// Waits for the work to end (nothing if there is none).
  void join() {
    if (thread_.joinable()) thread_.join();
  }

 private:
  std::thread thread_;
};

/// An array of `n` elements left uninitialised where the library can (the bytes of a picture
/// about to be written over); value-initialised where it cannot.
template <typename T>
[[nodiscard]] std::unique_ptr<T[]> makeUninitialised(std::size_t n) {
#if defined(__cpp_lib_smart_ptr_for_overwrite)
  return std::make_unique_for_overwrite<T[]>(n);
#else
  return std::make_unique<T[]>(n);
#endif
}

}  // namespace engine
