#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/render/renderer_choice.h"

namespace engine {

class AssetLibrary;
class Engine;
class InputFeed;

/// The window could not be had (no display, no video driver): one line, for standard error.
class WindowError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// The machine has no display at all (no X or Wayland session, only SDL's memory driver): a
/// caller may run the game without a window instead.
class NoDisplayError final : public WindowError {
 public:
  using WindowError::WindowError;
};

struct WindowOptions {
  std::string title = "Candy Beam";
  int width = 1280, height = 720;
  RendererChoice renderer = RendererChoice::Auto;
  std::filesystem::path icon = {};  ///< the window's icon, an SVG; empty: the system's own
  /// step() waits out the rest of the frame period itself; off where the caller's own loop
  /// paces the frames (a browser calls it once per display frame).
  bool paceFrames = true;
};

/// The windowed main loop over SDL: a resizable window (F11 toggles fullscreen), the
/// platform's events fed to the input, the measured frame time (at most 0.1 s, so a hitch does
/// not throw the physics), vsync, and the platform facts (screen size, open URL, keep the
/// screen on) kept up to date for the game.
class SdlLoop final {
 public:
  /// Opens the window; throws WindowError when it cannot (NoDisplayError when there is no
  /// display to open it on). It opens before the engine's sound
  /// device, so a machine without a display says only that.
  explicit SdlLoop(const WindowOptions& options);
  SdlLoop(const SdlLoop&) = delete;
  SdlLoop& operator=(const SdlLoop&) = delete;
  ~SdlLoop();

  /// Puts the engine in the window: its platform facts, the renderer (a module of the engine;
  /// the loop frees its device when it closes, so the engine must outlive the loop). Before
  /// `run`; throws WindowError when nothing can draw into the window.
  void attach(Engine& engine, AssetLibrary& assets);
  /// Runs until the window closes or the game quits; frames count from 0. Returns the number
  /// of frames run. The same as start(), step() until it returns false, then finish().
  long run(InputFeed& feed);

  /// Begins a run fed by `feed` (which must outlive it): frames count from 0. After `attach`.
  void start(InputFeed& feed);
  /// Runs one frame: the platform's events into the input, the engine's frame, afterFrame, the
  /// picture drawn and shown; then, when pacing, waits out the rest of the frame period. The
  /// frame time it gives the engine is the time since the last frame began (at most
  /// kMaxFrameTime; the first frame gets one display period). False when there is no frame to
  /// run: the window closed or the game quit.
  bool step();
  /// Ends the run: the platform facts hear where the window was left. Returns the frames run.
  long finish();

  /// Runs after each frame is drawn, before it is shown (screenshots are taken here).
  std::function<void(long frame)> afterFrame;
  /// When set, runs the engine's part of each frame in place of engine.frame(measured): a
  /// replay runs its own frame lengths, none while paused or two at double speed. The loop then
  /// leaves Input::beginFrame to it and its feed's watcher (before the platform's events).
  std::function<void(Engine& engine, float measured)> runFrame;
  /// Saves the frame just drawn as a PNG; throws std::runtime_error naming the file.
  void saveScreenshot(const std::filesystem::path& file);

  /// The longest frame time the game is given, in seconds.
  static constexpr float kMaxFrameTime = 0.1f;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
