#pragma once

#include <memory>
#include <string>

#include "app/command_line.h"
#include "engine/input/input_recorder.h"
#include "engine/input/input_script.h"

namespace engine {
class Engine;
class FrameCapture;
class FramePixels;
class InputFeed;
class Runtime;
class SdlLoop;
}  // namespace engine

namespace game {
struct ReplayData;
class ReplayDirector;
class ReplayRecorder;
}  // namespace game

namespace app {

class DemoDataFolder;
class LevelDemo;

/// A file or device problem found before or after the run: one line, exit status 2.
struct RunError {
  std::string message;
};

/// One run of the game, owning all it needs: the input script, the window (when there is one),
/// the runtime with the game in it, the input feed and the recorder. Made on the heap by a
/// loop that unwinds its stack between frames (a browser's), it lives on between them.
///
/// The window opens before the runtime, since the runtime opens the sound device; it closes
/// first, while the engine whose renderer drew into it is still there.
class GameApp final {
 public:
  /// Everything before the first frame: the files read (a bad one ends the run here, before a
  /// window opens), the window opened or, without a display and with nothing asked of a window,
  /// a level played by the bot instead; the runtime, the game, the settings and the first scene.
  /// Throws RunError. `callerPacesFrames`: the loop that calls step() waits between frames
  /// itself (a browser's, once per display frame), so step() never waits.
  explicit GameApp(Options options, bool callerPacesFrames = false);
  GameApp(const GameApp&) = delete;
  GameApp& operator=(const GameApp&) = delete;
  ~GameApp();

  /// The whole run, headless or in the window, then finish(). Throws RunError.
  void run();

  /// Whether the run has a window: then it may be driven frame by frame instead of run():
  /// begin(), step() until it returns false, finish().
  [[nodiscard]] bool windowed() const { return window_ != nullptr; }
  /// Puts the game in the window and begins the run. Throws engine::WindowError when nothing
  /// can draw into the window.
  void begin();
  /// One frame of the window run; false once the run is over.
  bool step();
  /// After the last frame: the screenshot checked, the level's summary, the input record and
  /// the report written. Throws RunError.
  void finish();

  /// The engine of the run (the browser's page asks it for the state of the game).
  [[nodiscard]] engine::Engine& engine();

 private:
  long runHeadless();
  /// The module that saves --screenshot's frame, added to the engine; none without the option.
  engine::FrameCapture* addScreenshotCapture();
  long runReplayHeadless();
  void startReplay();

  Options opt_;
  // The data folder of a level played for want of a display, when none was given; it goes
  // last, after everything that may still write into it.
  std::unique_ptr<DemoDataFolder> demoData_;
  engine::InputScript script_;
  std::unique_ptr<engine::Runtime> runtime_;
  std::unique_ptr<engine::SdlLoop> window_;
  // A module of the engine, when a level plays for want of a display.
  LevelDemo* levelDemo_ = nullptr;
  std::unique_ptr<engine::InputFeed> feed_;
  engine::InputRecorder recorder_;
  std::unique_ptr<engine::FramePixels> shotPixels_;  // a headless screenshot's frame
  // Modules of the engine: every level played is kept as a replay; --replay plays one.
  game::ReplayRecorder* runs_ = nullptr;
  game::ReplayDirector* director_ = nullptr;
  std::unique_ptr<game::ReplayData> replay_;  // --replay's, checked, until it starts
  long ran_ = 0;
  bool shot_ = false;
  std::string shotError_;
};

}  // namespace app
