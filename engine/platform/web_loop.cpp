#include "engine/platform/web_loop.h"

#include <emscripten.h>

#include <cstdio>
#include <exception>
#include <utility>

namespace engine {

// The JavaScript side keeps its state on Module.candybeamStore: whether the stored files are
// in, and whether a write is on its way or asked for again.

WebLoop::WebLoop(std::string dataFolder) : dataFolder_(std::move(dataFolder)) {
  // clang-format off
  EM_ASM({
    const folder = UTF8ToString($0);
    const store = Module.candybeamStore = {loaded: false, writing: false, again: false};
    try { FS.mkdir(folder); } catch (e) { /* there already */ }
    FS.mount(IDBFS, {}, folder);
    FS.syncfs(true, function(err) {
      if (err) console.warn("candybeam: cannot read the stored files: " + err);
      store.loaded = true;
    });
  }, dataFolder_.c_str());
  // clang-format on
}

void WebLoop::run(std::function<void()> start, std::function<bool()> frame) {
  start_ = std::move(start);
  frame_ = std::move(frame);
  // 0: at the display's own rate (requestAnimationFrame); 1: the caller's stack stays.
  emscripten_set_main_loop_arg(&WebLoop::tick, this, 0, 1);
  std::terminate();  // never reached: the call above does not return
}

void WebLoop::tick(void* self) {
  auto& loop = *static_cast<WebLoop*>(self);
  if (!loop.started_) {
    if (!EM_ASM_INT({ return Module.candybeamStore.loaded ? 1 : 0; })) return;
    loop.started_ = true;
    try {
      loop.start_();
    } catch (const std::exception& err) {
      std::fprintf(stderr, "candybeam: %s\n", err.what());
      emscripten_cancel_main_loop();
      return;
    }
  }
  if (!loop.frame_()) emscripten_cancel_main_loop();
}

void WebLoop::storeData() const {
  // clang-format off
  EM_ASM({
    const store = Module.candybeamStore;
    if (store.writing) { store.again = true; return; }
    const write = function() {
      store.writing = true;
      FS.syncfs(false, function(err) {
        if (err) console.warn("candybeam: cannot write the stored files: " + err);
        store.writing = false;
        if (store.again) { store.again = false; write(); }
      });
    };
    write();
  });
  // clang-format on
}

}  // namespace engine
