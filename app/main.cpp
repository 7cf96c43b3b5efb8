#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/level_demo.h"
#include "app/report.h"
#include "engine/core/engine.h"
#include "engine/input/input_mapping_file.h"
#include "engine/input/input_recorder.h"
#include "engine/input/input_script.h"
#include "engine/platform/asset_folder.h"
#include "engine/platform/frame_capture.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/headless_loop.h"
#include "engine/platform/input_feed.h"
#include "engine/platform/preferred_locales.h"
#include "engine/platform/runtime.h"
#include "engine/platform/sdl_loop.h"
#include "game/autoplay/auto_player.h"
#include "game/game_setup.h"
#include "game/lang/language.h"
#include "game/progress/settings.h"

namespace {

/// A file or device problem found before or after the run: one line, exit status 2.
struct RunError {
  std::string message;
};

void loadFirstScene(engine::Runtime& rt, const app::Options& opt) {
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
      throw RunError{"no scene named '" + name + "'"};
    e.loadScene(name, rt.loader().read(name));
  } catch (const engine::SceneError& err) {
    throw RunError{err.what()};
  }
}

std::unique_ptr<engine::Runtime> makeRuntime(const app::Options& opt) {
  engine::RuntimeOptions ro;
  ro.assetDir = engine::findAssetDir();
  ro.headless = opt.headless;
  ro.seed = opt.seed;
  ro.debugView = opt.debugView;
  // Controls sit where the window would show them (the window's renderer sees to it there).
  ro.fontMeasure = opt.headless;
  try {
    return std::make_unique<engine::Runtime>(ro);
  } catch (const std::runtime_error& err) {  // the input mapping, the default font
    throw RunError{err.what()};
  }
}

long runHeadless(engine::Runtime& rt, engine::InputFeed& feed, const app::Options& opt,
                 std::unique_ptr<engine::FramePixels> shotPixels) {
  engine::Engine& e = rt.engine();
  engine::FrameCapture* capture = nullptr;
  if (opt.screenshot) {
    try {
      capture = &e.addModule(std::make_unique<engine::FrameCapture>(
          e, rt.assets(), e.platform().viewport.width, e.platform().viewport.height,
          std::move(shotPixels)));
    } catch (const std::runtime_error& err) {
      throw RunError{std::string("--screenshot: ") + err.what()};
    }
  }
  engine::HeadlessLoop loop;
  loop.fps = opt.fps;
  loop.frames = app::kDefaultHeadlessFrames;
  if (opt.frames) loop.frames = *opt.frames;
  if (opt.seconds) loop.frames = std::lround(*opt.seconds * opt.fps);
  loop.beforeFrame = [&](long n) {
    feed.startFrame(n);
    if (capture) capture->setDrawing(n == *opt.atFrame);
  };
  std::string shotError;
  bool shot = false;
  if (capture)
    loop.afterFrame = [&](long n) {
      if (n != *opt.atFrame) return;
      try {
        capture->save(*opt.screenshot);
        shot = true;
      } catch (const std::exception& err) {
        shotError = err.what();
      }
    };
  const long ran = loop.run(e);
  if (!shotError.empty()) throw RunError{shotError};
  if (capture && !shot)
    throw RunError{"--at-frame " + std::to_string(*opt.atFrame) + ": the run ended after " +
                   std::to_string(ran) + " frames; no screenshot"};
  return ran;
}

/// Frames a level played without a display may take at most (it ends soon after the level).
constexpr long kLevelDemoMostFrames = 60L * 60 * 30;

std::unique_ptr<engine::SdlLoop> openWindow(const app::Options& opt) {
  engine::WindowOptions wo;
  wo.renderer = opt.renderer;
  wo.icon = engine::findAssetDir() / "art" / "app_icon.svg";
  if (opt.width > 0) {
    wo.width = opt.width;
    wo.height = opt.height;
  }
  try {
    return std::make_unique<engine::SdlLoop>(wo);
  } catch (const engine::NoDisplayError& err) {
    if (!app::windowOption(opt).empty()) throw RunError{err.what()};
    return nullptr;  // the caller plays a level without a window instead
  } catch (const engine::WindowError& err) {
    throw RunError{err.what()};
  }
}

long runWindow(engine::SdlLoop& loop, engine::InputFeed& feed, const app::Options& opt) {
  bool shot = false;
  std::string shotError;
  if (opt.screenshot)
    loop.afterFrame = [&](long n) {
      if (n != *opt.atFrame) return;
      try {
        loop.saveScreenshot(*opt.screenshot);
        shot = true;
      } catch (const std::exception& err) {
        shotError = err.what();
      }
    };
  const long ran = loop.run(feed);
  if (!shotError.empty()) throw RunError{shotError};
  if (opt.screenshot && !shot)
    throw RunError{"--at-frame " + std::to_string(*opt.atFrame) + ": the run ended after " +
                   std::to_string(ran) + " frames; no screenshot"};
  return ran;
}

int run(app::Options opt) {
  // Everything that can be wrong with the files is found before a window opens.
  engine::InputScript script;
  if (opt.input) {
    try {
      script = engine::InputScript::readFile(*opt.input);
    } catch (const engine::InputScriptError& err) {
      throw RunError{err.what()};
    }
  }
  // Found out now, not after a long run.
  if (opt.record && !std::ofstream(*opt.record, std::ios::binary | std::ios::trunc))
    throw RunError{*opt.record + ": cannot write the input record"};

  // The window before the runtime, since the runtime opens the sound device; but the window
  // closes first, while the engine whose renderer drew into it is still there.
  std::unique_ptr<engine::Runtime> rt;
  std::unique_ptr<engine::SdlLoop> window;
  bool demo = false;
  if (!opt.headless) {
    window = openWindow(opt);
    if (!window) {
      // No display and nothing asked of a window: the bot plays the level instead.
      demo = true;
      opt.headless = true;
      opt.autoplay = true;
      opt.scene = opt.scene.value_or("Level1");
      opt.frames = kLevelDemoMostFrames;
      opt.seconds.reset();
      app::LevelDemo::writeIntroduction(stdout, *opt.scene);
    }
  }
  rt = makeRuntime(opt);
  if (const auto cache = engine::cacheFolder(); !cache.empty())
    rt->assets().setPictureCacheFolder(cache / "pictures");
  game::registerGameComponents(rt->registry());
  if (opt.autoplay) rt->engine().addModule(std::make_unique<game::AutoPlayer>(rt->engine()));
  engine::Engine& e = rt->engine();
  app::LevelDemo* levelDemo =
      demo ? &e.addModule(std::make_unique<app::LevelDemo>(e, opt.fps)) : nullptr;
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
  game::Language::Setup(rt->assets().root() / "lang",
                        opt.headless ? opt.language.value_or("en") : opt.language,
                        std::string(game::Language::choose(locales)));
  // Before the first scene, so its first sound is already at the player's levels and its
  // first words in the player's language.
  game::Settings::Load();
  // A window size asked on the command line is for this run: the remembered place is neither
  // taken nor overwritten.
  if (opt.width > 0) {
    platform.windowPlacement.reset();
    platform.windowPlaced = nullptr;
  }
  if (opt.headless && opt.width > 0)
    platform.viewport = engine::Viewport::fit(opt.width, opt.height);
  // The screenshot's frame is made ready while the scene loads.
  std::unique_ptr<engine::FramePixels> shotPixels;
  if (opt.headless && opt.screenshot)
    shotPixels =
        std::make_unique<engine::FramePixels>(platform.viewport.width, platform.viewport.height);
  loadFirstScene(*rt, opt);

  engine::InputFeed feed(e);
  feed.setScript(std::move(script));
  engine::InputRecorder recorder;
  if (opt.record) feed.setRecorder(&recorder);

  long ran = 0;
  if (window) {
    window->attach(e, rt->assets());
    ran = runWindow(*window, feed, opt);
  } else {
    ran = runHeadless(*rt, feed, opt, std::move(shotPixels));
  }
  if (levelDemo) levelDemo->writeSummary(stdout);
  std::fflush(stdout);

  try {
    if (opt.record) recorder.writeFile(*opt.record);
    if (opt.report) app::writeReport(*opt.report, e, ran);
  } catch (const std::exception& err) {
    throw RunError{err.what()};
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  for (const auto& a : args)
    if (a == "--help" || a == "-h") {
      std::fputs(app::usage(), stdout);
      return 0;
    } else if (a == "--version") {
      std::fputs(app::versionLine().c_str(), stdout);
      return 0;
    }
  app::Options opt;
  try {
    opt = app::parseCommandLine(args);
  } catch (const app::UsageError& err) {
    std::fprintf(stderr, "candybeam: %s\n%s", err.what(), app::usage());
    return 2;
  }
  try {
    return run(opt);
  } catch (const RunError& err) {
    std::fflush(stdout);
    std::fprintf(stderr, "candybeam: %s\n", err.message.c_str());
    return 2;
  } catch (const std::exception& err) {
    std::fprintf(stderr, "candybeam: %s\n", err.what());
    return 1;
  }
}
