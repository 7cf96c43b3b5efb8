#pragma once

#include "engine/input/input_event.h"
#include "engine/input/input_script.h"

namespace engine {

class Engine;
class InputRecorder;

/// The one way input reaches the engine in a run: the platform's events and a replayed script
/// both come through here, and a recorder sees everything fed, by frame.
class InputFeed {
 public:
  explicit InputFeed(Engine& engine) : engine_(engine) {}

  void setScript(InputScript script) { script_ = std::move(script); }
  /// Borrowed; it must outlive the run. nullptr stops recording.
  void setRecorder(InputRecorder* recorder) { recorder_ = recorder; }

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
  long frame_ = 0;
};

}  // namespace engine
