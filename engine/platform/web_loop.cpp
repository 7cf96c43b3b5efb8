#include "engine/platform/web_loop.h"

#include <emscripten.h>

#include <cstdio>
#include <exception>
#include <string>
#include <utility>

namespace engine {

// web/store.js, linked with the page.
extern "C" {
void candybeam_store_mount(const char* folder);
int candybeam_store_loaded();
void candybeam_store_write();
}

namespace {

/// The loop the browser runs, for the page's questions; there is one per page.
WebLoop* running = nullptr;
std::string described;

}  // namespace

WebLoop::WebLoop(std::string dataFolder) : dataFolder_(std::move(dataFolder)) {
  candybeam_store_mount(dataFolder_.c_str());
}

void WebLoop::run(std::function<void()> start, std::function<bool()> frame) {
  start_ = std::move(start);
  frame_ = std::move(frame);
  running = this;
  // 0: at the display's own rate (requestAnimationFrame); 1: the caller's stack stays.
  emscripten_set_main_loop_arg(&WebLoop::tick, this, 0, 1);
  std::terminate();  // never reached: the call above does not return
}

void WebLoop::tick(void* self) noexcept {
  auto& loop = *static_cast<WebLoop*>(self);
  if (!loop.started_) {
    if (!candybeam_store_loaded()) return;
    loop.started_ = true;
    const StepEnd started = guardedStep(
        [&loop] {
          loop.start_();
          return true;
        },
        stderr);
    if (started != StepEnd::Running) {
      end(1);
      return;
    }
    // Whatever the start wrote (settings made, files moved) is kept too.
    loop.storeData();
  }
  switch (guardedStep(loop.frame_, stderr)) {
    case StepEnd::Running:
      if (!loop.framed_) {
        loop.framed_ = true;
        // clang-format off
        EM_ASM({ if (Module.onFirstFrame) Module.onFirstFrame(); });
        // clang-format on
      }
      break;
    case StepEnd::Ended:
      end(0);
      break;
    case StepEnd::Failed:
      end(1);
      break;
  }
}

void WebLoop::end(int status) {
  emscripten_cancel_main_loop();
  // The page says so instead of showing the last frame as if the game hung.
  // clang-format off
  EM_ASM({ if (Module.onGameEnded) Module.onGameEnded($0); }, status);
  // clang-format on
}

void WebLoop::storeData() const { candybeam_store_write(); }

}  // namespace engine

extern "C" EMSCRIPTEN_KEEPALIVE const char* candybeam_state() noexcept {
  using engine::described;
  using engine::running;
  described = "null";
  if (running && running->describe) {
    try {
      described = running->describe();
    } catch (const std::exception& err) {
      std::fprintf(stderr, "candybeam: the state cannot be told: %s\n", err.what());
    } catch (...) {
      std::fprintf(stderr, "candybeam: the state cannot be told: unknown exception\n");
    }
  }
  return described.c_str();
}
