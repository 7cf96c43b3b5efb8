/*
 * Chooses between a replay command, a level command and a run of the game, in that order, and
 * turns the outcome into an exit status: 0 for success, 2 for a usage error or RunError, 1 for
 * other exceptions.
 */
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/game_app.h"
#include "app/level_commands.h"
#include "app/replay_commands.h"

namespace {

int run(const app::Options& opt) {
  if (opt.exportReplay || opt.importReplay) {
    app::runReplayCommand(opt);
    return 0;
  }
  if (opt.importLevel || opt.exportLevel || opt.levelList) {
    app::runLevelCommand(opt);
    return 0;
  }
  app::GameApp game(opt);
  game.run();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  // Scanned before parsing, so help and version work even beside arguments the parser would
  // reject.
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
    std::fprintf(stderr, "candybeam: %s\n%s", err.what(), app::usageLine());
    return 2;
  }
  try {
    return run(opt);
  } catch (const app::RunError& err) {
    // Flushed first so that buffered output comes before the error line when both streams share a
    // terminal or file.
    std::fflush(stdout);
    std::fprintf(stderr, "candybeam: %s\n", err.message.c_str());
    return 2;
  } catch (const std::exception& err) {
    std::fprintf(stderr, "candybeam: %s\n", err.what());
    return 1;
  }
}
