#pragma once

#include <algorithm>
#include <exception>
#include <vector>

#include "engine/core/delegate.h"

namespace engine {

namespace static_event_detail {
/// Writes a handler's failure to the running engine's log (standard error outside one);
/// `e` is null for something that is not a std::exception.
void reportFailure(const std::exception* e) noexcept;
}  // namespace static_event_detail

/// A process-wide list of handlers. Subscribing appends (twice runs twice), unsubscribing removes
/// the most recent equal entry, raising calls the handlers in order of subscription.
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

  void subscribe(Handler h) { handlers_.push_back(h); }
  void unsubscribe(Handler h) {
    const auto it = std::find(handlers_.rbegin(), handlers_.rend(), h);
    if (it != handlers_.rend()) handlers_.erase(std::next(it).base());
  }
  [[nodiscard]] std::size_t count() const { return handlers_.size(); }
  [[nodiscard]] bool empty() const { return handlers_.empty(); }

 private:
  friend Owner;
  void raise(Args... args) {
    if (handlers_.empty()) return;
    const std::vector<Handler> snapshot = handlers_;
    for (const Handler& h : snapshot) {
      try {
        h(args...);
      } catch (const std::exception& e) {
        static_event_detail::reportFailure(&e);
      } catch (...) {
        static_event_detail::reportFailure(nullptr);
      }
    }
  }
  std::vector<Handler> handlers_;
};

}  // namespace engine
