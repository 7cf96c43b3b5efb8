#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/module.h"
#include "engine/core/scene.h"
#include "engine/core/static_event.h"
#include "engine/draw/draw_list.h"
#include "engine/input/input_script.h"
#include "engine/platform/input_feed.h"
#include "game/progress/settings.h"
#include "game/replay/replay_check.h"
#include "game/replay/replay_file.h"

namespace engine {
class Engine;
}

namespace game {

class ReplayRecorder;

/// Plays replays in the running engine: the level loaded from the replay's seed and clocks, the
/// settings that change play set as they were, and each recorded frame run at its own length
/// with its own input, the live input held back. Nothing a replay does is stored: while it plays
/// the data folder is a temporary one, the recorder is off, and the player's own folder and
/// settings come back when it ends.
///
/// In a window it has its own controls: P or Space pauses, F or Right doubles the speed, Escape
/// or Backspace leaves; a bar at the foot of the screen shows them as buttons for the pointer
/// and for a switch (the highlight steps through them as on every screen). At the end it waits
/// a moment on the end panel and goes to the menu.
///
/// It is the input feed's watcher (handing on to the recorder while no replay plays) and sits
/// in the module list where the players do, so the keys they pressed are pressed at the same
/// point of each frame.
class ReplayDirector final : public engine::Module, public engine::FeedWatcher {
 public:
  /// How a replay went: its recorded result and the one it got, once its frames have run.
  struct Outcome {
    std::string label;
    ReplayResult recorded;
    std::optional<ReplayResult> played;  ///< none: the level did not end
    [[nodiscard]] bool same() const { return played && *played == recorded; }
  };

  ReplayDirector(engine::Engine& engine, ReplayCheck check, ReplayRecorder* recorder);
  ~ReplayDirector() override;
  ReplayDirector(const ReplayDirector&) = delete;
  ReplayDirector& operator=(const ReplayDirector&) = delete;
  /// The engine's director, or nullptr.
  [[nodiscard]] static ReplayDirector* find(engine::Engine& engine);

  [[nodiscard]] const ReplayCheck& check() const { return check_; }

  /// Starts `replay` (already checked) at the next frame. `scene`: the level's scene read from a
  /// file of the caller's; none: the level by its name. Throws ReplayError when no temporary
  /// data folder can be made.
  void start(ReplayData replay, std::string label, std::unique_ptr<engine::SceneData> scene = {});
  /// Starts `replay` (already checked) when the next frame begins (frameBegins): a button's
  /// click comes in the middle of a frame, whose rest must run as it began.
  void startNext(ReplayData replay, std::string label);
  [[nodiscard]] bool starting() const { return next_.has_value(); }
  [[nodiscard]] bool playing() const { return state_ == State::playing; }
  [[nodiscard]] bool active() const { return state_ != State::off; }
  /// Runs the next recorded frame (the input's new frame, its events, the engine's frame);
  /// false when none is left. For a loop without a window.
  bool runRecordedFrame();
  /// The window loop's frame (engine::SdlLoop::runFrame): while a replay plays, as many recorded
  /// frames as the real time since the last one covers (twice as many at double speed, none
  /// while paused); else one of `measured` seconds.
  void runWindowFrame(float measured);
  /// The window loop leaves the input's new frame to the director.
  void setDrivesInput(bool on) { drivesInput_ = on; }
  [[nodiscard]] bool drivesInput() const { return drivesInput_; }

  [[nodiscard]] const std::optional<Outcome>& outcome() const { return outcome_; }
  [[nodiscard]] bool paused() const { return paused_; }
  [[nodiscard]] bool fast() const { return fast_; }

  void frameBegins(long frame) override;
  bool admit(const engine::InputEvent& event, bool live) override;
  void lateUpdate(float scaledDelta) override;
  /// The bar. It is no control of the engine's (Module::controlAt): a recorded press under it
  /// must land where it landed when it was recorded.
  void drawScreen(engine::Frame& frame) override;

  /// Seconds the end panel stays before the menu, in a window.
  static constexpr float kEndSeconds = 3.0f;
  /// Recorded frames a window frame runs at most, and the most time they may fall behind.
  static constexpr int kMostFramesAtOnce = 4;
  static constexpr float kMostOwed = 0.25f;

 private:
  enum class State { off, playing, ending };
  enum Button { kPause, kFast, kLeave, kButtons };

  void applyRecorded(const engine::InputEvent& event);
  void timeZero(int total, int different);
  void finishPlaying();
  void stop();
  void press(int button);
  void scan(float seconds);
  void control(const engine::InputEvent& event);
  [[nodiscard]] std::array<engine::Rect, kButtons> buttonRects() const;

  engine::Engine& engine_;
  ReplayCheck check_;
  ReplayRecorder* recorder_;
  State state_ = State::off;
  ReplayData replay_;
  engine::InputScript script_;
  std::size_t frame_ = 0;  // the recorded frame running now, or next
  std::size_t key_ = 0;    // the next recorded key
  bool ended_ = false;
  ReplayResult played_;
  std::optional<Outcome> outcome_;
  bool drivesInput_ = false;
  bool paused_ = false;
  bool fast_ = false;
  float endWait_ = 0;
  float owed_ = 0;  // real time the recorded frames have yet to catch up with
  int highlight_ = 0;
  float scanWait_ = 0;
  // The player's own, while a replay plays.
  std::string savedData_;
  std::filesystem::path tempData_;
  SettingValues savedSettings_;
  bool savedTelevision_ = false;
  engine::Connection timeZero_;
  engine::DrawList bar_;
  struct Next {
    ReplayData replay;
    std::string label;
  };
  std::optional<Next> next_;  // started when the next frame begins
};

/// Starts the replay in `file` in the running engine (the level's "Watch" buttons), once it
/// passes the checks; false, with the one line of why in the log, when it is refused, there is
/// no director, or no loop drives it (a headless run plays only a replay given on its command
/// line).
bool startReplay(engine::Engine& engine, const std::filesystem::path& file);

/// Whether a "Watch" button shows: there is a director and no replay playing already. (Only a
/// loop that drives the director, the window's, plays what it starts; startReplay refuses
/// elsewhere.)
[[nodiscard]] bool canStartReplay(engine::Engine& engine);

}  // namespace game
