/*
 * Plays a recorded run again by giving the engine the recorded clock, random seed, frame times and
 * input. start saves the player's state and points the data folder at a temporary copy, and stop
 * puts the player's folder back. In between, the state goes from playing to ending once the
 * recorded frames run out, and in a window the end stays up for a while before stop. Live input
 * does not reach the game during a replay; admit sends it to the replay's own button bar instead.
 */
#include "game/replay/replay_director.h"

#include <algorithm>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/assets/strings.h"
#include "engine/core/engine.h"
#include "engine/draw/frame.h"
#include "engine/gui/style.h"
#include "engine/input/input.h"
#include "engine/input/keys.h"
#include "game/play/score.h"
#include "game/progress/level_scores.h"
#include "game/progress/levels.h"
#include "game/progress/progress_save.h"
#include "game/replay/replay_recorder.h"
#include "game/stats/play_stats.h"

namespace game {
namespace {

namespace fs = std::filesystem;

/// A fresh folder for what a replay would store, so that none of it reaches the player's own.
fs::path makeTempFolder() {
  std::error_code ec;
  fs::path base = fs::temp_directory_path(ec);
  if (ec) base = "/tmp";
  std::string pattern = (base / "candybeam-replay-XXXXXX").string();
  // mkdtemp writes the name it chose over the X's in `pattern`, so the string returned below is
  // the real folder.
  if (!mkdtemp(pattern.data()))
    throw ReplayError("replay: cannot make a temporary folder in " + base.string());
  return pattern;
}

/// The replay's settings that change play over the player's own.
SettingValues withReplaySettings(SettingValues values, const std::string& settings,
                                 const std::string& label) {
  nlohmann::json doc = nlohmann::json::parse(settings);
  doc["version"] = Settings::kVersion;
  try {
    const Settings::Read read = Settings::fromText(doc.dump(), label);
    // Only these two groups come from the replay; the other settings stay as the player has them.
    values.play = read.values.play;
    values.controls = read.values.controls;
  } catch (const std::exception& err) {
    throw ReplayError(err.what());
  }
  return values;
}

bool isKey(const engine::InputEvent& e, std::initializer_list<engine::Key> keys) {
  for (engine::Key k : keys)
    if (e.key == k) return true;
  return false;
}

}  // namespace

ReplayDirector::ReplayDirector(engine::Engine& engine, ReplayCheck check, ReplayRecorder* recorder)
    : engine_(engine), check_(std::move(check)), recorder_(recorder) {
  // The handler is bound to this object's address, so the director must not move while subscribed.
  timeZero_ = Score::OnTimeZero.subscribe(Score::Action::bind<&ReplayDirector::timeZero>(this));
}

ReplayDirector::~ReplayDirector() {
  // Still set only when a replay was started and not stopped. The error code form of remove_all
  // reports a failure without throwing out of the destructor.
  if (!tempData_.empty()) {
    std::error_code ec;
    fs::remove_all(tempData_, ec);
  }
}

ReplayDirector* ReplayDirector::find(engine::Engine& engine) {
  return engine.module<ReplayDirector>();
}

void ReplayDirector::start(ReplayData replay, std::string label,
                           std::unique_ptr<engine::SceneData> scene) {
  // A replay still running is stopped first; otherwise its temporary folder would be saved below
  // as the player's own.
  if (active()) stop();
  // The settings and the temporary folder, which can both throw, come before anything of the
  // player's is changed.
  SettingValues settings =
      withReplaySettings(Settings::of(engine_).Values(), replay.settings, label);
  const fs::path temp = makeTempFolder();
  // Saves are finished before persistentDataPath changes, so that none begun for the player's
  // folder is still open when the path points elsewhere.
  finishSaves(engine_);
  if (recorder_) recorder_->setOn(false);
  // The replay's catches and time are not the player's play.
  if (auto* stats = engine_.module<PlayStats>()) stats->SetReplayPlaying(true);
  engine::PlatformInfo& platform = engine_.platform();
  savedData_ = platform.persistentDataPath;
  tempData_ = temp;
  platform.persistentDataPath = tempData_.string();
  // The end panel shows the player's own best and unlocks, from copies the replay may change.
  for (const char* name : {"levels.xml", "scores.json"}) {
    // The error is ignored on purpose of the flow: a player who has no such file yet can still
    // start a replay.
    std::error_code ec;
    fs::copy_file(fs::path(savedData_) / name, tempData_ / name, ec);
  }
  savedSettings_ = Settings::of(engine_).Values();
  Settings::of(engine_).Change(settings);
  savedTelevision_ = platform.television;
  platform.television = replay.television;
  if (replay.touchScreen) {
    platform.touchScreen = true;
    engine_.input().setTouchSupported(true);
  }
  // Keys the player holds at this moment would otherwise count as held in the recorded run.
  engine_.input().releaseAll();

  std::string script;
  for (const std::string& line : replay.input) script += line + '\n';
  script_ = engine::InputScript::parse(script, label);
  // The clock and the random seed are set before the scene loads, so whatever the level reads of
  // them while loading is as it was in the recording.
  engine::Time& t = engine_.time();
  t.time = replay.start.time;
  t.unscaledTime = replay.start.unscaledTime;
  t.timeScale = replay.start.timeScale;
  t.frameCount = replay.start.frameCount;
  engine_.random().seed(replay.seed);
  if (scene)
    engine_.loadScene(replay.level, std::move(scene));
  else
    engine_.loadScene(replay.level);
  // The result is copied out here, before the next line moves the replay away.
  outcome_ = Outcome{label, replay.result, std::nullopt};
  replay_ = std::move(replay);
  frame_ = 0;
  key_ = 0;
  owed_ = 0;
  ended_ = false;
  paused_ = false;
  fast_ = false;
  highlight_ = 0;
  scanWait_ = 0;
  // Set last, so that timeZero and lateUpdate, which return unless the state is playing, ignore
  // calls made while the scene loads.
  state_ = State::playing;
}

bool ReplayDirector::runRecordedFrame() {
  if (state_ != State::playing || frame_ >= replay_.frames.size()) return false;
  // Input begins a new frame here for each recorded frame, as one window frame may run several of
  // them or none; frameBegins leaves it alone while playing.
  engine_.input().beginFrame();
  for (const auto& entry : script_.eventsAt(static_cast<long>(frame_))) applyRecorded(entry.event);
  engine_.frame(replay_.frames[frame_]);
  // Raised after the engine's frame, so that lateUpdate compares the recorded keys with the frame
  // that is running.
  ++frame_;
  if (frame_ >= replay_.frames.size()) finishPlaying();
  return true;
}

void ReplayDirector::runWindowFrame(float measured) {
  // Comes before the pause test below, or a player with one switch could not reach the button that
  // resumes.
  if (state_ != State::off) scan(measured);
  if (state_ == State::playing) {
    if (paused_) return;
    // Recorded frames keep up with the real time that passes (twice as fast at 2x), a few at
    // most a frame, so a slow window plays slower rather than stall.
    owed_ = std::min(owed_ + measured * (fast_ ? 2.0f : 1.0f), kMostOwed);
    // At double speed, a window frame of 0.016 s adds 0.032 s and so runs two recorded frames of
    // 0.016 s. The factor 0.999 lets a frame run when rounding left the sum a hair short. The
    // state is tested before frames[frame_], because the last frame moves frame_ past the end and
    // the state to ending.
    for (int i = 0; i < kMostFramesAtOnce && state_ == State::playing &&
                    owed_ >= replay_.frames[frame_] * 0.999f;
         ++i) {
      owed_ -= replay_.frames[frame_];
      runRecordedFrame();
    }
    return;
  }
  // With no replay, or after its last frame, the engine runs on real time again, so the end of the
  // level goes on moving.
  engine_.frame(measured);
  if (state_ == State::ending) {
    endWait_ += measured;
    if (endWait_ >= kEndSeconds) stop();
  }
}

void ReplayDirector::applyRecorded(const engine::InputEvent& recorded) {
  using T = engine::InputEvent::Type;
  engine::InputEvent event = recorded;
  // A window of another size than the recording's: the overlay stretches with the screen, so a
  // press lands on the same control where it is drawn now. (Headless, the sizes are the same.)
  const engine::Viewport& screen = engine_.platform().viewport;
  // A press at x 640 in a recording 1280 wide lands at 960 in a window 1920 wide; height is scaled
  // apart from width.
  if (screen.width != replay_.width || screen.height != replay_.height) {
    event.x *= static_cast<float>(screen.width) / static_cast<float>(replay_.width);
    event.y *= static_cast<float>(screen.height) / static_cast<float>(replay_.height);
  }
  switch (event.type) {
    case T::TouchBegan:
    case T::TouchMoved:
    case T::TouchEnded:
    case T::TouchCancelled:
      // A recorded touch turns touch on by itself, even when the replay did not start with it on.
      engine_.platform().touchScreen = true;
      engine_.input().setTouchSupported(true);
      break;
    case T::Quit:
      return;  // the recorded run ended with the level; a quit was never part of it
    default:
      break;
  }
  engine_.input().apply(event);
}

void ReplayDirector::lateUpdate(float) {
  if (state_ != State::playing) return;
  engine::Input& in = engine_.input();
  const auto& keys = replay_.keys;
  // key_ only moves forward, so the entries must be in order of frame: one whose frame has passed
  // would hold back those after it. Several keys of one frame are all applied here.
  while (key_ < keys.size() && keys[key_].frame == static_cast<long>(frame_)) {
    if (const auto k = engine::keyFromName(keys[key_].key))
      keys[key_].down ? in.keyDown(*k) : in.keyUp(*k);
    // Counted for an unknown key name too, so that it is skipped and does not block the rest.
    ++key_;
  }
  // timeZero could only fill in placeholders for stars and assistance. They are read from the
  // level scores here, and clearing ended_ makes it happen once.
  if (ended_ && outcome_ && outcome_->played) {
    const LevelScores& scores = LevelScores::of(engine_);
    outcome_->played->stars = scores.LastStars().value_or(0);
    outcome_->played->assisted = scores.LastAssisted().value_or(false);
    ended_ = false;
  }
}

void ReplayDirector::scan(float seconds) {
  // With one switch the highlight steps through the bar by itself, in real time, paused too.
  const PlayOptions& play = Settings::of(engine_).Values().play;
  if (play.switchMode != SwitchMode::one) return;
  scanWait_ += seconds;
  // scanMs is in milliseconds and the wait in seconds: with 1000 ms and frames of 0.016 s, the
  // highlight moves on the 63rd frame. What is left over is dropped, not carried on.
  if (scanWait_ * 1000 >= static_cast<float>(play.scanMs)) {
    scanWait_ = 0;
    highlight_ = (highlight_ + 1) % kButtons;
  }
}

void ReplayDirector::timeZero(int, int) {
  // Only the first time zero of a replay counts; once `played` is set, later ones are ignored.
  if (state_ != State::playing || !outcome_ || outcome_->played) return;
  outcome_->played = ReplayResult{Score::Points, 0, Score::Time, Score::Levelcomplied(), false};
  ended_ = true;
}

void ReplayDirector::finishPlaying() {
  // The temporary folder and the replay's settings stay in force until stop, so what the end of
  // the level stores still goes to the copies.
  state_ = State::ending;
  endWait_ = 0;
  paused_ = false;
  fast_ = false;
}

void ReplayDirector::stop() {
  if (state_ == State::off) return;
  const bool window = drivesInput_;
  // Set before the rest, so that a second call to stop returns at once.
  state_ = State::off;
  // Comes before the path goes back, so that the replay's last saves do not end up in the player's
  // folder.
  finishSaves(engine_);
  engine::PlatformInfo& platform = engine_.platform();
  platform.persistentDataPath = savedData_;
  platform.television = savedTelevision_;
  std::error_code ec;
  fs::remove_all(tempData_, ec);
  // Tells the destructor that there is no folder left to remove.
  tempData_.clear();
  if (auto* stats = engine_.module<PlayStats>()) stats->SetReplayPlaying(false);
  if (!window) return;  // a run without a window ends with the replay
  // The player's own settings, progress and records again, as stored.
  Settings::of(engine_).Load();
  // Reading back has to follow the change of persistentDataPath above; any earlier, it would pick
  // up the replay's copies.
  Levels::LoadLevels();
  LevelScores::of(engine_).LoadScores();
  // The recording may have ended with time slowed or stopped, and the menu must not take that
  // over.
  engine_.time().timeScale = 1;
  // Lets go of keys the recording still held down when it was cut off or ended.
  engine_.input().releaseAll();
  if (recorder_) recorder_->setOn(true);
  engine_.loadScene("Menu");
}

void ReplayDirector::startNext(ReplayData replay, std::string label) {
  // Only kept here: start changes the clock and loads a scene, so it waits for the next
  // frameBegins and does not run in the middle of a frame. A second call before then replaces the
  // first.
  next_ = Next{std::move(replay), std::move(label)};
}

void ReplayDirector::frameBegins(long frame) {
  if (next_) {
    Next next = std::move(*next_);
    // Emptied before start is tried, so a replay that fails is logged once and not tried again on
    // each frame.
    next_.reset();
    try {
      start(std::move(next.replay), std::move(next.label));
    } catch (const ReplayError& err) {
      engine_.log().write(err.what());
    }
  }
  // Tested after the start above, which may just have turned the state to playing; from then on
  // runRecordedFrame begins the input's frames.
  if (drivesInput_ && state_ != State::playing) engine_.input().beginFrame();
  if (recorder_ && state_ == State::off) recorder_->frameBegins(frame);
}

bool ReplayDirector::admit(const engine::InputEvent& event, bool live) {
  if (state_ == State::off) return recorder_ ? recorder_->admit(event, live) : true;
  // Events that are not live are dropped without steering the bar.
  if (live) control(event);
  return false;  // a replay plays its own input alone
}

void ReplayDirector::control(const engine::InputEvent& e) {
  using T = engine::InputEvent::Type;
  using engine::Key;
  const SwitchMode mode = Settings::of(engine_).Values().play.switchMode;
  if (mode != SwitchMode::off) {
    // The press switch presses the highlighted button when let go; with two switches the
    // pause control steps the highlight.
    const bool pressSwitch = isKey(e, {Key::Space, Key::Return, Key::KeypadEnter, Key::LeftControl,
                                       Key::JoystickButton0, Key::JoystickButton2});
    if (e.type == T::KeyUp && pressSwitch) return press(highlight_);
    // In switch mode a tap or click anywhere presses the highlighted button; where it lands does
    // not matter.
    if (e.type == T::PointerUp || e.type == T::TouchEnded) return press(highlight_);
    if (mode == SwitchMode::two && e.type == T::KeyDown && isKey(e, {Key::P, Key::Pause}))
      highlight_ = (highlight_ + 1) % kButtons;
    if (e.type == T::KeyDown && isKey(e, {Key::Escape, Key::Backspace, Key::AcBack})) stop();
    // Switch mode ends here, so the direct keys and the button areas below do not act in it.
    return;
  }
  if (e.type == T::KeyDown) {
    if (isKey(e, {Key::P, Key::Space, Key::Pause, Key::MediaPlay}))
      press(kPause);
    else if (isKey(e, {Key::F, Key::RightArrow, Key::MediaFastForward}))
      press(kFast);
    else if (isKey(e, {Key::Escape, Key::Backspace, Key::AcBack, Key::JoystickButton1}))
      press(kLeave);
    else if (isKey(e, {Key::Return, Key::KeypadEnter, Key::JoystickButton0}))
      press(highlight_);
    else if (isKey(e, {Key::LeftArrow, Key::UpArrow, Key::PadDpadLeft}))
      highlight_ = (highlight_ + kButtons - 1) % kButtons;
    else if (isKey(e, {Key::DownArrow, Key::PadDpadRight}))
      highlight_ = (highlight_ + 1) % kButtons;
    return;
  }
  if (e.type == T::PointerDown || e.type == T::TouchBegan) {
    // The same rectangles drawScreen uses, so a press counts where the button is drawn. They do
    // not overlap, so at most one button is pressed.
    const auto rects = buttonRects();
    for (int b = 0; b < kButtons; ++b)
      if (rects[static_cast<std::size_t>(b)].contains(e.x, e.y)) {
        highlight_ = b;
        press(b);
      }
  }
}

void ReplayDirector::press(int button) {
  switch (button) {
    case kPause:
      // There is nothing to pause once the recorded frames are over.
      if (state_ == State::playing) paused_ = !paused_;
      break;
    case kFast:
      fast_ = !fast_;
      break;
    default:
      stop();
      break;
  }
}

std::array<engine::Rect, ReplayDirector::kButtons> ReplayDirector::buttonRects() const {
  const auto w = static_cast<float>(engine_.platform().viewport.width);
  const auto h = static_cast<float>(engine_.platform().viewport.height);
  // In the lower left corner, clear of the end panel's buttons and the HUD.
  const float bh = h * 0.055f;
  // Buttons are a tenth of the window wide, but at least 2.6 times their height, which keeps room
  // for words in a tall window. At 1920 by 1080 the height is 59.4 and the width 192; at 1080 by
  // 1920 they are 105.6 and 274.56.
  const float bw = std::max(w * 0.1f, bh * 2.6f);
  const float gap = bw * 0.08f;
  const float y = h - bh - h * 0.025f;
  const float x0 = bh * 0.6f;
  return {engine::Rect{x0, y, bw, bh}, engine::Rect{x0 + bw + gap, y, bw, bh},
          engine::Rect{x0 + 2 * (bw + gap), y, bw, bh}};
}

void ReplayDirector::drawScreen(engine::Frame& frame) {
  // Cleared before the test, so that no commands of an earlier frame stay in the bar once the
  // replay is over.
  bar_.clear();
  if (!active()) return;
  const engine::Strings& words = engine::Strings::of(engine_);
  const auto rects = buttonRects();
  const std::string labels[kButtons] = {
      std::string(words.text(paused_ ? "replay.resume" : "replay.pause")),
      std::string(words.text(fast_ ? "replay.normalSpeed" : "replay.doubleSpeed")),
      std::string(words.text("replay.leave"))};
  const float h = rects[0].height;
  // The band reaches 0.75 of a button's height above the buttons, for the title, and 0.15 below:
  // for buttons 60 high it is 114 high, with 45 above and 9 below.
  const engine::Rect band{rects[0].x - h * 0.3f, rects[0].y - h * 0.75f,
                          rects[2].x + rects[2].width - rects[0].x + h * 0.6f, h * 1.9f};
  engine::DrawCommand& back = bar_.add(engine::DrawCommand::Kind::FillRect);
  back.rect = band;
  back.color = {0.08f, 0.02f, 0.1f, 0.8f};
  engine::DrawCommand& title = bar_.add(engine::DrawCommand::Kind::Text);
  title.rect = {band.x, band.y, band.width, h * 0.7f};
  title.text =
      std::string(words.text(state_ == State::playing ? "replay.playing" : "replay.ended"));
  title.font = engine::GuiStyle::kDefaultFont;
  title.fontPixels = h * 0.4f;
  title.alignment = engine::TextAnchor::MiddleCenter;
  title.shrinkToFit = true;
  title.color = {1, 0.92f, 0.6f, 1};
  for (int b = 0; b < kButtons; ++b) {
    const engine::Rect& r = rects[static_cast<std::size_t>(b)];
    // The rim is added before the face and is 4 pixels larger on each side, so the face covers its
    // middle and a border is left.
    if (b == highlight_) {
      engine::DrawCommand& rim = bar_.add(engine::DrawCommand::Kind::FillRect);
      rim.rect = {r.x - 4, r.y - 4, r.width + 8, r.height + 8};
      rim.color = {1, 0.8f, 0.2f, 1};
    }
    engine::DrawCommand& face = bar_.add(engine::DrawCommand::Kind::FillRect);
    face.rect = r;
    face.color = {0.35f, 0.12f, 0.45f, 1};
    engine::DrawCommand& text = bar_.add(engine::DrawCommand::Kind::Text);
    text.rect = {r.x + 4, r.y, r.width - 8, r.height};
    text.text = labels[b];
    text.font = engine::GuiStyle::kDefaultFont;
    text.fontPixels = r.height * 0.45f;
    text.alignment = engine::TextAnchor::MiddleCenter;
    text.shrinkToFit = true;
    text.fitGroup = "replay.bar";
    text.color = {1, 1, 1, 1};
  }
  frame.add(engine::DrawLayer::Notice, bar_);
}

bool canStartReplay(engine::Engine& engine) {
  const ReplayDirector* director = ReplayDirector::find(engine);
  return director && !director->active() && !director->starting();
}

bool startReplay(engine::Engine& engine, const std::filesystem::path& file) {
  ReplayDirector* director = ReplayDirector::find(engine);
  if (!director) {
    engine.log().write("replay: this run cannot play replays");
    return false;
  }
  // A replay handed to startNext is picked up by frameBegins, so the refusal comes here, before
  // the file is read.
  if (!director->drivesInput()) {
    engine.log().write("replay " + file.string() + ": only a window plays a replay from the menu");
    return false;
  }
  try {
    ReplayData replay = director->check().read(file);
    const std::string label = "replay " + file.string();
    director->startNext(std::move(replay), label);
    // True means that the file passed its checks and is waiting; if start then fails, only the log
    // tells.
    return true;
  } catch (const ReplayError& err) {
    engine.log().write(err.what());
    return false;
  }
}

}  // namespace game
