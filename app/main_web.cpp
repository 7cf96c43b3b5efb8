// main() of the browser build. The page's own event loop runs the show there: main() mounts
// the data folder on the browser's store and hands the frames to it, and the game is made
// once the stored files are in, so the first scene sees the player's progress.
#include <cstdio>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/game_app.h"
#include "app/report.h"
#include "engine/core/engine.h"
#include "engine/platform/web_files.h"
#include "engine/platform/web_loop.h"

namespace {

/// Where the page keeps the player's files unless the address names another folder.
constexpr const char* kDataFolder = "/data";

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  app::Options opt;
  try {
    opt = app::parseCommandLine(args);
  } catch (const app::UsageError& err) {
    std::fprintf(stderr, "candybeam: %s\n", err.what());
    return 2;
  }
  if (!opt.dataDir) opt.dataDir = kDataFolder;

  // Locals of main() stay alive: the browser's loop never returns here.
  engine::WebLoop loop(*opt.dataDir);
  std::unique_ptr<app::GameApp> game;
  long frames = 0;
  loop.describe = [&] {
    return game ? app::reportText(game->engine(), frames) : std::string("null");
  };
  loop.run(
      [&] {
        try {
          // The browser calls each frame at the display's rate: the loop never waits itself.
          game = std::make_unique<app::GameApp>(opt, true);
          game->engine().platform().savedDataChanged = [&loop] { loop.storeData(); };
          // A custom level's export downloads its file, and its import uploads one.
          game->engine().platform().offerFile = engine::offerDownload;
          game->engine().platform().chooseFile = engine::chooseUpload;
          game->begin();
        } catch (const app::RunError& err) {
          throw std::runtime_error(err.message);
        }
      },
      [&] {
        if (game->step()) {
          ++frames;
          return true;
        }
        try {
          game->finish();
        } catch (const app::RunError& err) {
          std::fprintf(stderr, "candybeam: %s\n", err.message.c_str());
        }
        return false;
      });
}
