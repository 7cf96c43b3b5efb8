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
#include "game/game_setup.h"
#include "game/lang/language.h"
#include "game/progress/settings.h"

namespace app {
namespace {

/// Frames a level played without a display may take at most (it ends soon after the level).
constexpr long kLevelDemoMostFrames = 60L * 60 * 30;

void loadFirstScene(engine::Runtime& rt, const Options& opt) {
  engine::Engine& e = rt.engine();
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
  // Saves go to a thread of their own, so none holds up a frame.
  rt.engine().addModule(std::make_unique<engine::SaveQueue>());
  if (opt.autoplay && opt.autoplayHuman)
    rt.engine().addModule(std::make_unique<game::HumanPlayer>(rt.engine(), opt.seed));
  else if (opt.autoplay)
    rt.engine().addModule(std::make_unique<game::AutoPlayer>(rt.engine()));
  engine::Engine& e = rt.engine();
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
  loadFirstScene(rt, opt);

  feed_ = std::make_unique<engine::InputFeed>(e);
  feed_->setScript(std::move(script_));
  if (opt.record) feed_->setRecorder(&recorder_);
}

GameApp::~GameApp() = default;

void GameApp::run() {
  if (window_) {
    begin();
    while (step()) {
    }
  } else {
    ran_ = runHeadless();
  }
  finish();
}

void GameApp::begin() {
  engine::SdlLoop& loop = *window_;
  loop.attach(runtime_->engine(), runtime_->assets());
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
}

long GameApp::runHeadless() {
  engine::Engine& e = runtime_->engine();
  const Options& opt = opt_;
  engine::FrameCapture* capture = nullptr;
  if (opt.screenshot) {
    try {
      capture = &e.addModule(std::make_unique<engine::FrameCapture>(
          e, runtime_->assets(), e.platform().viewport.width, e.platform().viewport.height,
          std::move(shotPixels_)));
    } catch (const std::runtime_error& err) {
      throw RunError{std::string("--screenshot: ") + err.what()};
    }
  }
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
