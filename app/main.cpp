#include <cmath>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/report.h"
#include "engine/core/engine.h"
#include "engine/platform/headless_loop.h"
#include "engine/platform/runtime.h"
#include "game/game_setup.h"

namespace {

int runHeadless(const app::Options& opt) {
  engine::RuntimeOptions ro;
  ro.assetDir = engine::findAssetDir();
  ro.headless = true;
  ro.seed = opt.seed;
  ro.debugView = opt.debugView;
  engine::Runtime rt(ro);
  game::registerGameComponents(rt.registry());
  engine::Engine& e = rt.engine();
  e.setSceneList(game::sceneList());
  e.log().setSink([](std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
  });

  // The first scene is read here, so a bad file ends the run before it starts.
  try {
    if (opt.sceneFile) {
      const std::filesystem::path file(*opt.sceneFile);
      e.loadScene(file.stem().string(), rt.loader().readFile(file));
    } else {
      const std::string name = opt.scene.value_or("Menu");
      const auto& list = e.sceneList();
      if (std::find(list.begin(), list.end(), name) == list.end()) {
        std::fprintf(stderr, "candybeam: no scene named '%s'\n", name.c_str());
        return 2;
      }
      e.loadScene(name, rt.loader().read(name));
    }
  } catch (const engine::SceneError& err) {
    std::fprintf(stderr, "candybeam: %s\n", err.what());
    return 2;
  }

  engine::HeadlessLoop loop;
  loop.fps = opt.fps;
  if (opt.frames) loop.frames = *opt.frames;
  if (opt.seconds) loop.frames = std::lround(*opt.seconds * opt.fps);
  const long ran = loop.run(e);
  std::fflush(stdout);

  if (opt.report) {
    try {
      app::writeReport(*opt.report, e, ran);
    } catch (const std::exception& err) {
      std::fprintf(stderr, "candybeam: %s\n", err.what());
      return 2;
    }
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
    }
  app::Options opt;
  try {
    opt = app::parseCommandLine(args);
  } catch (const app::UsageError& err) {
    std::fprintf(stderr, "candybeam: %s\n%s", err.what(), app::usage());
    return 2;
  }
  try {
    if (!opt.headless) {
      std::fputs("candybeam: the windowed game is not built yet; run with --headless\n", stderr);
      return 2;
    }
    return runHeadless(opt);
  } catch (const std::exception& err) {
    std::fprintf(stderr, "candybeam: %s\n", err.what());
    return 1;
  }
}
