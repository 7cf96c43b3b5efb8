#pragma once

#include <atomic>
#include <optional>
#include <string>

namespace engine {

/// What a probe of the accelerated renderer found: the strings that decide the answer, as the
/// probing process read them, and the answer.
struct ProbeReport {
  std::string videoDriver;  // SDL's video driver
  std::string glVendor;     // GL_VENDOR, GL_RENDERER and GL_VERSION; empty without OpenGL
  std::string glRenderer;
  std::string glVersion;
  bool onCpu = false;  // OpenGL rasterises on the CPU here
  bool operator==(const ProbeReport&) const = default;
};

/// Where a probe's report comes from: a child process in the game, a fake in tests.
class ProbeSource {
 public:
  virtual ~ProbeSource() = default;
  /// The report, once; nothing when the probe could not tell (no OpenGL renderer, no display,
  /// no answer within a few seconds) or `stop` was set while waiting for it.
  [[nodiscard]] virtual std::optional<ProbeReport> report(const std::atomic<bool>& stop) = 0;
  /// Nothing waits for the report any more: the probe may go slower and leave the cores to the
  /// game.
  virtual void background() {}
};

/// Asks a short-lived child process whether the window's accelerated renderer would rasterise on
/// the CPU. Probing in the game's own process would leave the GL driver (tens of megabytes that
/// never unload) in memory even when SDL's software renderer then draws. The child starts at
/// once and works while the game opens its window; `report()` collects what it found.
class RendererProbe final : public ProbeSource {
 public:
  /// Starts the child; call before SDL's video is initialised in this process.
  RendererProbe();
  RendererProbe(const RendererProbe&) = delete;
  RendererProbe& operator=(const RendererProbe&) = delete;
  ~RendererProbe() override;

  /// Waits for the child once, and ends it.
  [[nodiscard]] std::optional<ProbeReport> report(const std::atomic<bool>& stop) override;
  /// Lowers the child's priority.
  void background() override;

 private:
  void endChild();

  int pid_ = -1;
  int fd_ = -1;
};

}  // namespace engine
