#pragma once

#include "engine/input/input_event.h"
#include "engine/input/input_script.h"

namespace engine {

class Engine;
class InputRecorder;

/// Sees a run's input as the feed hands it on: each frame's start and each event, the script's
/// and the platform's (a replay keeps its run's input; while one plays, it holds the live events
/// back and plays its own).
class FeedWatcher {
 public:
  virtual ~FeedWatcher() = default;
  /// Frame `frame` begins, before any of its events.
  virtual void frameBegins(long frame) = 0;
  /// An event is about to reach the input; `live` for the platform's, false for the script's.
  /// False keeps it from the input (and from the recorder).
  virtual bool admit(const InputEvent& event, bool live) = 0;
};

/// The one way input reaches the engine in a run: the platform's events and a replayed script
/// both come through here, and a recorder sees everything fed, by frame.
class InputFeed {
 public:
  explicit InputFeed(Engine& engine) : engine_(engine) {}

  void setScript(InputScript script) { script_ = std::move(script); }
  /// Borrowed; it must outlive the run. nullptr stops recording.
  void setRecorder(InputRecorder* recorder) { recorder_ = recorder; }
  /// Borrowed; it must outlive the run. nullptr: none.
  void setWatcher(FeedWatcher* watcher) { watcher_ = watcher; }

  /// Frame `frame` begins (the input's new frame has started): the script's events for it
  /// are fed now.
  void startFrame(long frame);
  /// Feeds one event in the current frame. A touch marks the device as a touch screen; quit
  /// asks the engine to stop.
  void feed(const InputEvent& event);

  [[nodiscard]] long frame() const { return frame_; }

 private:
  Engine& engine_;
  InputScript script_;
  InputRecorder* recorder_ = nullptr;
  FeedWatcher* watcher_ = nullptr;
  long frame_ = 0;
  bool scripted_ = false;  // the events fed now are the script's
};

}  // namespace engine
