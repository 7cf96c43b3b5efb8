/*
 * Every input event, scripted or live, takes one path: the watcher may drop it, the recorder notes
 * it under the current frame, and the engine's input applies it.
 */
#include "engine/platform/input_feed.h"

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/input/input_recorder.h"

namespace engine {

void InputFeed::startFrame(long frame) {
  frame_ = frame;
  if (watcher_) watcher_->frameBegins(frame);
  scripted_ = true;
  for (const InputScript::Entry& entry : script_.eventsAt(frame)) feed(entry.event);
  scripted_ = false;
}

void InputFeed::feed(const InputEvent& event) {
  // A refused event returns before the recorder, the touch flag and the quit request, so it leaves
  // no mark on the run.
  if (watcher_ && !watcher_->admit(event, !scripted_)) return;
  if (recorder_) recorder_->record(frame_, event);
  using T = InputEvent::Type;
  switch (event.type) {
    case T::TouchBegan:
    case T::TouchMoved:
    case T::TouchEnded:
    case T::TouchCancelled:
      // A replayed touch stands for a touch screen as much as a real one does.
      engine_.platform().touchScreen = true;
      engine_.input().setTouchSupported(true);
      break;
    case T::Quit:
      engine_.requestQuit();
      break;
    default:
      break;
  }
  engine_.input().apply(event);
}

}  // namespace engine
