#pragma once

#include <optional>

namespace engine {

/// Asks a short-lived child process whether the window's accelerated renderer would rasterise on
/// the CPU. Probing in the game's own process would leave the GL driver (tens of megabytes that
/// never unload) in memory even when SDL's software renderer then draws. The child starts at
/// once and works while the game opens its window; `answer()` collects what it found.
class RendererProbe {
 public:
  /// Starts the child; call before SDL's video is initialised in this process.
  RendererProbe();
  RendererProbe(const RendererProbe&) = delete;
  RendererProbe& operator=(const RendererProbe&) = delete;
  ~RendererProbe();

  /// True: OpenGL draws on the CPU here; false: on a GPU; nothing when the child could not tell
  /// (no OpenGL renderer, no display, no answer within a few seconds). Waits for the child once.
  [[nodiscard]] std::optional<bool> answer();

 private:
  int pid_ = -1;
  int fd_ = -1;
  std::optional<bool> answer_;
  bool asked_ = false;
};

}  // namespace engine
