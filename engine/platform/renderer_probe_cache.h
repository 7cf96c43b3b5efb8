#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "engine/platform/renderer_probe.h"

namespace engine {

/// The probe's last report for one display, kept in a small JSON file of the cache folder so
/// that a later start need not wait for a probe. A missing file is a miss; a damaged or foreign
/// one is a miss with one line to `note` naming the file and the place, and is rewritten by the
/// next `store`.
class ProbeCacheFile {
 public:
  using Note = std::function<void(const std::string&)>;
  /// An empty `file` keeps nothing (no cache folder).
  ProbeCacheFile(std::filesystem::path file, Note note);

  /// The report stored for `display`; nothing when there is none for it.
  [[nodiscard]] std::optional<ProbeReport> load(const std::string& display) const;
  /// Replaces the file with `report` for `display` (the folder is made when missing); a failure
  /// is one line to `note`, and the next start probes again.
  void store(const std::string& display, const ProbeReport& report) const;

 private:
  std::filesystem::path file_;
  Note note_;
};

/// Decides whether OpenGL rasterises on the CPU from the cache when it holds a report for this
/// display and video driver, else from the probe (whose report is then stored). On a cache hit
/// the probe still runs, on a thread of its own so that no frame waits for it, and a report
/// that differs (another GL driver behind the same display) replaces the cached one for the
/// next start.
class CachedRendererProbe {
 public:
  struct Answer {
    std::optional<bool> onCpu;  // nothing when neither the cache nor the probe could tell
    bool cached = false;        // taken from the cache
  };

  /// `display` names the screen the game opens on (see `currentDisplay`).
  CachedRendererProbe(std::unique_ptr<ProbeSource> probe, ProbeCacheFile cache,
                      std::string display);
  CachedRendererProbe(const CachedRendererProbe&) = delete;
  CachedRendererProbe& operator=(const CachedRendererProbe&) = delete;
  /// Waits for a check under way, giving up on a probe that has not answered yet.
  ~CachedRendererProbe();

  /// The answer for SDL's video driver `videoDriver`, once.
  [[nodiscard]] Answer answer(std::string_view videoDriver);

  /// The display the environment points SDL at: DISPLAY and WAYLAND_DISPLAY.
  [[nodiscard]] static std::string currentDisplay();

 private:
  void check(const ProbeReport& cached);

  std::unique_ptr<ProbeSource> probe_;
  ProbeCacheFile cache_;
  std::string display_;
  std::atomic<bool> stop_{false};
  std::thread checker_;
};

}  // namespace engine
