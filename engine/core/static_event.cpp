#include "engine/core/static_event.h"

#include <cstdio>

#include "engine/core/engine.h"

namespace engine::static_event_detail {

void reportFailure(const std::exception* e) noexcept {
  try {
    if (Engine* engine = Engine::current()) {
      if (e)
        engine->log().exception(*e);
      else
        engine->log().write("unknown exception");
      return;
    }
  } catch (...) {
    // A log sink that throws must not take the raise down with it.
  }
  std::fprintf(stderr, "candybeam: event handler failed: %s\n", e ? e->what() : "unknown exception");
}

}  // namespace engine::static_event_detail
