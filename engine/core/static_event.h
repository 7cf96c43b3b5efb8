#pragma once

#include <algorithm>
#include <cstdint>
#include <exception>
#include <utility>
#include <vector>

#include "engine/core/delegate.h"

namespace engine {

namespace static_event_detail {
/// Writes a handler's failure to the running engine's log (standard error outside one);
/// `e` is null for something that is not a std::exception.
void reportFailure(const std::exception* e) noexcept;
}  // namespace static_event_detail

/// One subscription to a static event, held by the listener as a member. Ending it (destroying
/// it, moving another over it, or `disconnect`) unsubscribes, so a listener that goes without
/// its teardown hooks still leaves the event. Move-only; an empty one, or one whose entry is
/// already gone, does nothing. The event must outlive it; static events do.
class Connection {
 public:
  Connection() = default;
  Connection(Connection&& other) noexcept
      : event_(std::exchange(other.event_, nullptr)), drop_(other.drop_), id_(other.id_) {}
  Connection& operator=(Connection&& other) noexcept {
    if (this != &other) {
      disconnect();
      event_ = std::exchange(other.event_, nullptr);
      drop_ = other.drop_;
      id_ = other.id_;
    }
    return *this;
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection() { disconnect(); }

  /// Unsubscribes now, as `unsubscribe` of the same handler would; later calls do nothing.
  void disconnect() noexcept {
    if (event_) drop_(std::exchange(event_, nullptr), id_);
  }

 private:
  template <class, class...>
  friend class StaticEvent;
  using Drop = void (*)(void* event, std::uint64_t id) noexcept;
  Connection(void* event, Drop drop, std::uint64_t id) : event_(event), drop_(drop), id_(id) {}

  void* event_ = nullptr;
  Drop drop_ = nullptr;
  std::uint64_t id_ = 0;
};

/// A process-wide list of handlers. Subscribing appends (twice runs twice) and gives the
/// `Connection` that unsubscribes it; unsubscribing removes the most recent equal entry, raising
/// calls the handlers in order of subscription.
///
/// A raise walks a snapshot of the list taken when it starts, so handlers that subscribe or
/// unsubscribe during a raise change the next raise, never the one under way. Each handler runs
/// under its own guard: one that throws is logged on its own line and the rest still run, so a
/// broken listener cannot cancel what the others do with the event. Only `Owner` raises the
/// event; everyone may subscribe.
template <class Owner, class... Args>
class StaticEvent {
 public:
  using Handler = Delegate<void(Args...)>;

  [[nodiscard]] Connection subscribe(Handler h) {
    const std::uint64_t id = ++lastId_;
    handlers_.push_back({h, id});
    return Connection(this, &StaticEvent::drop, id);
  }
  void unsubscribe(Handler h) noexcept {
    const auto it = std::find_if(handlers_.rbegin(), handlers_.rend(),
                                 [&](const Entry& e) { return e.handler == h; });
    if (it != handlers_.rend()) handlers_.erase(std::next(it).base());
  }
  [[nodiscard]] std::size_t count() const { return handlers_.size(); }
  [[nodiscard]] bool empty() const { return handlers_.empty(); }

 private:
  friend Owner;
  // `id` names the connection that ends the entry. A plain unsubscribe may take a connection's
  // entry; that connection then has nothing left to end.
  struct Entry {
    Handler handler;
    std::uint64_t id;
  };

  // Ending a connection is an unsubscribe of its handler: the most recent equal entry goes, and
  // the connection's own entry takes over that one's owner, so each connection still stands for
  // exactly one entry.
  static void drop(void* event, std::uint64_t id) noexcept {
    auto& handlers = static_cast<StaticEvent*>(event)->handlers_;
    const auto own =
        std::find_if(handlers.begin(), handlers.end(), [&](const Entry& e) { return e.id == id; });
    if (own == handlers.end()) return;
    const auto last = std::find_if(handlers.rbegin(), handlers.rend(),
                                   [&](const Entry& e) { return e.handler == own->handler; });
    own->id = last->id;
    handlers.erase(std::next(last).base());
  }

  void raise(Args... args) {
    if (handlers_.empty()) return;
    const std::vector<Entry> snapshot = handlers_;
    for (const Entry& entry : snapshot) {
      try {
        entry.handler(args...);
      } catch (const std::exception& e) {
        static_event_detail::reportFailure(&e);
      } catch (...) {
        static_event_detail::reportFailure(nullptr);
      }
    }
  }
  std::vector<Entry> handlers_;
  std::uint64_t lastId_ = 0;
};

}  // namespace engine
