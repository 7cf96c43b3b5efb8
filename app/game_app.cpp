#include "app/game_app.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "app/level_demo.h"
#include "app/replay_commands.h"
#include "app/report.h"
#include "engine/base/atomic_file.h"
#include "engine/core/engine.h"
#include "engine/base/regular_file.h"
#include "engine/core/save_queue.h"
#include "engine/base/text_escape.h"
#include "engine/platform/asset_folder.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/frame_capture.h"
#include "engine/platform/headless_loop.h"
#include "engine/platform/input_feed.h"
#include "engine/platform/preferred_locales.h"
#include "engine/platform/runtime.h"
#include "engine/platform/sdl_loop.h"
#include "game/autoplay/auto_player.h"
#include "game/autoplay/human_player.h"
#include "game/custom/custom_levels.h"
#include "game/custom/custom_play.h"
#include "game/daily/daily_levels.h"
#include "game/editor/editor_session.h"
#include "game/game_setup.h"
#include "game/lang/language.h"
#include "game/progress/settings.h"
#include "game/replay/replay_director.h"
#include "game/replay/replay_file.h"
#include "game/replay/replay_recorder.h"

namespace app {
namespace {

/// Frames a level played without a display may take at most (it ends soon after the level).
constexpr long kLevelDemoMostFrames = 60L * 60 * 30;

/// Starts in the daily level of the day asked for, once its check is done.
void loadDailyLevel(engine::Engine& e, const std::string& asked) {
  const auto date = asked.empty() ? game::DailyDate::today() : game::DailyDate::parse(asked);
  if (!date)
    throw RunError{"--daily " + engine::quote(asked) + ": not a date (YYYY-MM-DD, 1970 or later)"};
  game::DailyLevels* daily = game::DailyLevels::find(e);
  daily->setDate(*date);
  daily->waitReady();
  if (!daily->open())
    throw RunError{"--daily " + date->text() + ": no level of that day passed the bot's check"};
}

void loadFirstScene(engine::Runtime& rt, const Options& opt) {
  engine::Engine& e = rt.engine();
  if (opt.daily) return loadDailyLevel(e, *opt.daily);
  if (opt.customLevel) {
    try {
      game::CustomPlay::of(e).open(*opt.customLevel);
    } catch (const game::CustomLevelError& err) {
      throw RunError{err.what()};
    }
    return;
  }
  // The first scene is read here, so a bad file ends the run before it starts.
  try {
    if (opt.sceneFile) {
      const std::filesystem::path file(*opt.sceneFile);
      e.loadScene(file.stem().string(), rt.loader().readFile(file));
      return;
    }
    const std::string name = opt.scene.value_or("Menu");
    const auto& list = e.sceneList();
    if (std::find(list.begin(), list.end(), name) == list.end())
      throw RunError{"no scene named " + engine::quote(name)};
    e.loadScene(name, rt.loader().read(name));
  } catch (const engine::SceneError& err) {
    throw RunError{err.what()};
  }
}

/// What stands where the run is to write a file, if anything, must be a file: a FIFO would
/// wait for a reader, a folder or a device takes no file. Only looked at, nothing is created;
/// the write itself refuses the same again.
void refuseNoFile(const std::optional<std::string>& file, const char* what) {
  if (!file) return;
  std::error_code ec;
  const auto status = std::filesystem::status(*file, ec);
  if (!ec && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
    throw RunError{std::string(what) + " " + engine::escaped(*file, engine::kMessageLength) +
                   ": not a file"};
}

std::unique_ptr<engine::Runtime> makeRuntime(const Options& opt) {
  engine::RuntimeOptions ro;
  ro.assetDir = engine::findAssetDir();
  ro.headless = opt.headless;
  ro.seed = opt.seed;
  ro.debugView = opt.debugView;
  // Controls sit where the window shows them, headless or not.
  ro.fontMeasure = true;
  try {
    return std::make_unique<engine::Runtime>(ro);
  } catch (const std::runtime_error& err) {  // the input mapping, the default font
    throw RunError{err.what()};
  }
}

std::unique_ptr<engine::SdlLoop> openWindow(const Options& opt, bool callerPacesFrames) {
  engine::WindowOptions wo;
  wo.renderer = opt.renderer;
  wo.paceFrames = !callerPacesFrames;
  wo.icon = engine::findAssetDir() / "art" / "app_icon.svg";
  if (opt.width > 0) {
    wo.width = opt.width;
    wo.height = opt.height;
  }
  try {
    return std::make_unique<engine::SdlLoop>(wo);
  } catch (const engine::NoDisplayError& err) {
    if (!windowOption(opt).empty()) throw RunError{err.what()};
    return nullptr;  // the caller plays a level without a window instead
  } catch (const engine::WindowError& err) {
    throw RunError{err.what()};
  }
}

}  // namespace

GameApp::GameApp(Options options, bool callerPacesFrames) : opt_(std::move(options)) {
  Options& opt = opt_;
  // Everything that can be wrong with the files is found before a window opens.
  if (opt.input) {
    try {
      script_ = engine::InputScript::readFile(*opt.input);
    } catch (const engine::InputScriptError& err) {
      throw RunError{err.what()};
    }
  }
  if (opt.replay) {
    // A replay that would not play as it was recorded is refused before anything opens.
    try {
      replay_ = std::make_unique<game::ReplayData>(
          replayCheck().read(*opt.replay, opt.sceneFile ? std::filesystem::path(*opt.sceneFile)
                                                        : std::filesystem::path()));
    } catch (const game::ReplayError& err) {
      throw RunError{err.what()};
    }
    opt.seed = replay_->seed;
    if (opt.headless) {
      // Played on the screen it was recorded on, in its language, so every press lands alike.
      if (!opt.language) opt.language = replay_->language;
      opt.width = replay_->width;
      opt.height = replay_->height;
    }
  }
  // Found out now, not after a long run.
  refuseNoFile(opt.record, "input record");
  refuseNoFile(opt.report, "report");
  refuseNoFile(opt.screenshot, "screenshot");
  if (opt.record) {
    try {
      engine::writeRegularFile(*opt.record, "");
    } catch (const engine::FileWriteError& err) {
      throw RunError{std::string("input record ") + err.what()};
    }
  }

  bool demo = false;
  if (!opt.headless) {
    window_ = openWindow(opt, callerPacesFrames);
    if (!window_) {
      // No display and nothing asked of a window: the bot plays the level instead.
      demo = true;
      opt.headless = true;
      opt.autoplay = true;
      opt.scene = opt.scene.value_or("Level1");
      opt.frames = kLevelDemoMostFrames;
      opt.seconds.reset();
      // The bot's win is not the player's: unless told where, it plays in a folder that goes.
      if (!opt.dataDir) {
        try {
          demoData_ = std::make_unique<DemoDataFolder>();
        } catch (const std::runtime_error& err) {
          throw RunError{err.what()};
        }
        opt.dataDir = demoData_->path().string();
      }
      LevelDemo::writeIntroduction(stdout, *opt.scene);
    }
  }
  runtime_ = makeRuntime(opt);
  engine::Runtime& rt = *runtime_;
  if (const auto cache = engine::cacheFolder(); !cache.empty())
    rt.assets().setPictureCacheFolder(cache / "pictures");
  game::registerGameComponents(rt.registry());
  game::addGameServices(rt.engine());  // the settings, the language and the level scores
  rt.engine().addModule(
      std::make_unique<game::DailyLevels>(rt.engine(), rt.assetDir(), rt.loader()));
  // A headless run waits for the editor's publish check, so it plays the same on every machine.
  rt.engine()
      .addModule(std::make_unique<game::EditorSession>(rt.engine(), rt.assetDir(), rt.loader()))
      .waitForChecks = opt.headless;
  rt.engine().addModule(
      std::make_unique<game::CustomPlay>(rt.engine(), rt.loader(), rt.assetDir() / "scenes"));
  // Saves go to a thread of their own, so none holds up a frame.
  rt.engine().addModule(std::make_unique<engine::SaveQueue>());
  // The recorder notes the keys held before the players press theirs and what they pressed
  // after; the director plays a replay's keys at that same point of the frame.
  std::unique_ptr<game::ReplayRecorder> recorder;
  if (!opt.replay) {
    recorder = std::make_unique<game::ReplayRecorder>(
        rt.engine(),
        game::ReplayRecorder::Setup{CANDYBEAM_VERSION, rt.assetDir() / "scenes", opt.seed});
    rt.engine().addModule(recorder->keysBefore());
  }
  if (opt.autoplay && opt.autoplayHuman)
    rt.engine().addModule(std::make_unique<game::HumanPlayer>(rt.engine(), opt.seed));
  else if (opt.autoplay)
    rt.engine().addModule(std::make_unique<game::AutoPlayer>(rt.engine()));
  engine::Engine& e = rt.engine();
  if (recorder) {
    runs_ = &e.addModule(std::move(recorder));
    e.setSceneSource(runs_->wrap(rt.loader().source()));
  }
  director_ = &e.addModule(std::make_unique<game::ReplayDirector>(e, replayCheck(), runs_));
  levelDemo_ = demo ? &e.addModule(std::make_unique<LevelDemo>(e, opt.fps)) : nullptr;
  e.setSceneList(game::sceneList());
  // Standard output of a level played for want of a display is its summary alone.
  std::FILE* logOut = demo ? stderr : stdout;
  e.log().setSink([logOut](std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), logOut);
    std::fputc('\n', logOut);
  });
  engine::PlatformInfo& platform = e.platform();
  platform.television = opt.television;
  platform.menuVariant = opt.menuVariant;
  try {
    platform.persistentDataPath =
        engine::dataFolder(opt.dataDir, [&e](std::string_view line) { e.log().write(line); });
  } catch (const std::runtime_error& err) {
    throw RunError{err.what()};
  }
  // A headless run speaks English unless told otherwise, so its pictures stay the same
  // whatever the machine's locale and stored settings.
  const auto locales = opt.headless ? std::vector<std::string>{} : engine::preferredLocales();
  game::Language::of(e).Setup(rt.assets().root() / "lang",
                              opt.headless ? opt.language.value_or("en") : opt.language,
                              std::string(game::Language::choose(locales)));
  // Before the first scene, so its first sound is already at the player's levels and its
  // first words in the player's language.
  game::Settings::of(e).Load();
  if (opt.switchMode) {
    game::SettingValues v = game::Settings::of(e).Values();
    v.play.switchMode = *opt.switchMode;
    game::Settings::of(e).Change(v);
  }
  // A window size asked on the command line is for this run: the remembered place is neither
  // taken nor overwritten.
  if (opt.width > 0) {
    platform.windowPlacement.reset();
    platform.windowPlaced = nullptr;
  }
  if (opt.headless && opt.width > 0)
    platform.viewport = engine::Viewport::fit(opt.width, opt.height);
  // The screenshot's frame is made ready while the scene loads.
  if (opt.headless && opt.screenshot)
    shotPixels_ =
        std::make_unique<engine::FramePixels>(platform.viewport.width, platform.viewport.height);
  if (replay_)
    startReplay();
  else
    loadFirstScene(rt, opt);
  if (runs_ && !replay_) {
    // A level started from the command line is recorded from its first frame too.
    if (opt.sceneFile)
      runs_->firstLevel(std::filesystem::path(*opt.sceneFile).stem().string(), *opt.sceneFile);
    else if (opt.scene)
      runs_->firstLevel(*opt.scene, rt.assetDir() / "scenes" / (*opt.scene + ".json"));
  }

  feed_ = std::make_unique<engine::InputFeed>(e);
  feed_->setWatcher(director_);
  feed_->setScript(std::move(script_));
  if (opt.record) feed_->setRecorder(&recorder_);
}

GameApp::~GameApp() = default;

void GameApp::startReplay() {
  engine::Runtime& rt = *runtime_;
  std::unique_ptr<engine::SceneData> scene;
  try {
    scene =
        opt_.sceneFile ? rt.loader().readFile(*opt_.sceneFile) : rt.loader().read(replay_->level);
  } catch (const engine::SceneError& err) {
    throw RunError{err.what()};
  }
  const std::string label = "replay " + engine::escaped(*opt_.replay, engine::kMessageLength);
  try {
    director_->start(std::move(*replay_), label, std::move(scene));
  } catch (const game::ReplayError& err) {
    throw RunError{err.what()};
  }
  replay_.reset();
}

void GameApp::run() {
  if (window_) {
    begin();
    while (step()) {
    }
  } else {
    ran_ = director_->playing() ? runReplayHeadless() : runHeadless();
  }
  finish();
}

void GameApp::begin() {
  engine::SdlLoop& loop = *window_;
  loop.attach(runtime_->engine(), runtime_->assets());
  // A replay runs its own frames and input; the director drives every frame, so that one can
  // start at any time (the level pages' "Watch").
  director_->setDrivesInput(true);
  loop.runFrame = [this](engine::Engine&, float measured) { director_->runWindowFrame(measured); };
  if (opt_.screenshot)
    loop.afterFrame = [this](long n) {
      if (n != *opt_.atFrame) return;
      try {
        window_->saveScreenshot(*opt_.screenshot);
        shot_ = true;
      } catch (const std::exception& err) {
        shotError_ = err.what();
      }
    };
  loop.start(*feed_);
}

bool GameApp::step() { return window_->step(); }

engine::Engine& GameApp::engine() { return runtime_->engine(); }

void GameApp::finish() {
  if (window_) ran_ = window_->finish();
  // Every save of the run is on disk, and what it found told, before anything sums the run up.
  if (auto* saves = runtime_->engine().module<engine::SaveQueue>()) saves->drain();
  if (!shotError_.empty()) throw RunError{shotError_};
  if (opt_.screenshot && !shot_)
    throw RunError{"--at-frame " + std::to_string(*opt_.atFrame) + ": the run ended after " +
                   std::to_string(ran_) + " frames; no screenshot"};
  if (levelDemo_) levelDemo_->writeSummary(stdout, demoData_ == nullptr);
  std::fflush(stdout);

  try {
    if (opt_.record) recorder_.writeFile(*opt_.record);
    if (opt_.report) writeReport(*opt_.report, runtime_->engine(), ran_);
  } catch (const std::exception& err) {
    throw RunError{err.what()};
  }
  if (!opt_.replay || window_) return;
  // A replay that played otherwise than it was recorded is a failure, told in one line.
  const auto& outcome = director_->outcome();
  if (outcome && !outcome->same())
    throw RunError{
        outcome->label + ": recorded " + game::describe(outcome->recorded) + ", played " +
        (outcome->played ? game::describe(*outcome->played) : "a level that did not end")};
}

engine::FrameCapture* GameApp::addScreenshotCapture() {
  if (!opt_.screenshot) return nullptr;
  engine::Engine& e = runtime_->engine();
  try {
    return &e.addModule(std::make_unique<engine::FrameCapture>(
        e, runtime_->assets(), e.platform().viewport.width, e.platform().viewport.height,
        std::move(shotPixels_)));
  } catch (const std::runtime_error& err) {
    throw RunError{std::string("--screenshot: ") + err.what()};
  }
}

long GameApp::runReplayHeadless() {
  engine::Engine& e = runtime_->engine();
  engine::FrameCapture* capture = addScreenshotCapture();
  long n = 0;
  while (director_->playing() && !e.quitRequested()) {
    if (capture) capture->setDrawing(n == *opt_.atFrame);
    director_->runRecordedFrame();
    if (capture && n == *opt_.atFrame) {
      try {
        capture->save(*opt_.screenshot);
        shot_ = true;
      } catch (const std::exception& err) {
        shotError_ = err.what();
      }
    }
    ++n;
  }
  return n;
}

long GameApp::runHeadless() {
  engine::Engine& e = runtime_->engine();
  const Options& opt = opt_;
  engine::FrameCapture* capture = addScreenshotCapture();
  engine::HeadlessLoop loop;
  loop.fps = opt.fps;
  loop.frames = kDefaultHeadlessFrames;
  if (opt.frames) loop.frames = *opt.frames;
  if (opt.seconds) loop.frames = std::lround(*opt.seconds * opt.fps);
  loop.beforeFrame = [&](long n) {
    feed_->startFrame(n);
    if (capture) capture->setDrawing(n == *opt.atFrame);
  };
  if (capture)
    loop.afterFrame = [&](long n) {
      if (n != *opt.atFrame) return;
      try {
        capture->save(*opt.screenshot);
        shot_ = true;
      } catch (const std::exception& err) {
        shotError_ = err.what();
      }
    };
  return loop.run(e);
}

}  // namespace app
