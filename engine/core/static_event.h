#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/delegate.h"

namespace engine {

/// A process-wide list of handlers. Subscribing appends (twice runs twice), unsubscribing removes
/// the most recent equal entry, raising calls the handlers in order of subscription.
///
/// A raise walks a snapshot of the list taken when it starts, so handlers that subscribe or
/// unsubscribe during a raise change the next raise, never the one under way. Only `Owner`
/// raises the event; everyone may subscribe.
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
    for (const Handler& h : snapshot) h(args...);
  }
  std::vector<Handler> handlers_;
};

}  // namespace engine
