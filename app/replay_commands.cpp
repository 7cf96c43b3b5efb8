/*
 * Copies replays out of and into the kept folder without starting the game, and builds the check
 * that an imported replay must pass. Both commands find the folder through replayFolder(), and the
 * errors they catch are rethrown as RunError with one line of text.
 */
#include "app/replay_commands.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/game_app.h"
#include "engine/base/atomic_file.h"
#include "engine/base/regular_file.h"
#include "engine/base/text_escape.h"
#include "engine/platform/asset_folder.h"
#include "engine/platform/data_folder.h"
#include "game/game_setup.h"
#include "game/replay/replay_file.h"
#include "game/replay/replay_shelf.h"

namespace app {
namespace {

namespace fs = std::filesystem;

std::string shown(const fs::path& p) { return engine::escaped(p.string(), engine::kMessageLength); }

fs::path replayFolder(const Options& opt) {
  try {
    return game::ReplayShelf::folderIn(engine::dataFolder(opt.dataDir, [](std::string_view line) {
      std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    }));
  } catch (const std::runtime_error& err) {
    throw RunError{err.what()};
  }
}

/// A bare name is a kept replay's; anything else is a path.
fs::path keptOrPath(const fs::path& folder, const std::string& given) {
  // For example, "a.rep" means the kept file of that name if there is one, else a.rep in the
  // working directory; "x/a.rep" is always taken as a path. Empty, "." and ".." are excluded
  // because joined to the folder they would name a directory.
  const fs::path p(given);
  if (!p.has_parent_path() && !given.empty() && given != "." && given != "..") {
    // With ec, a lookup that fails counts as not found instead of throwing.
    std::error_code ec;
    if (fs::is_regular_file(folder / p, ec)) return folder / p;
  }
  return p;
}

void exportReplay(const Options& opt) {
  const fs::path from = keptOrPath(replayFolder(opt), *opt.exportReplay);
  try {
    (void)game::ReplayData::readFile(from);  // only a replay goes out as one
    // The file's own bytes are copied rather than the parsed replay written anew, so the export
    // matches its source exactly.
    const std::string bytes = engine::readRegularFile(from, game::ReplayData::kMostFileBytes);
    engine::writeRegularFile(*opt.exportTo, bytes);
  } catch (const game::ReplayError& err) {
    throw RunError{err.what()};
  } catch (const engine::FileReadError& err) {
    throw RunError{std::string("replay ") + err.what()};
  } catch (const engine::FileWriteError& err) {
    throw RunError{std::string("--to ") + err.what()};
  }
  std::printf("exported %s to %s\n", shown(from).c_str(), shown(*opt.exportTo).c_str());
}

void importReplay(const Options& opt) {
  const fs::path folder = replayFolder(opt);
  fs::path kept;
  try {
    // Reading through the check comes before store(), so a replay that is refused never reaches
    // the folder.
    const game::ReplayData replay = replayCheck().read(*opt.importReplay);
    kept = game::ReplayShelf::store(folder, replay);
  } catch (const game::ReplayError& err) {
    throw RunError{err.what()};
  } catch (const std::exception& err) {  // the folder cannot be written
    throw RunError{"--import-replay " + shown(*opt.importReplay) + ": " + err.what()};
  }
  std::printf("imported %s as %s\n", shown(*opt.importReplay).c_str(), shown(kept).c_str());
}

}  // namespace

game::ReplayCheck replayCheck() {
  // The version is fixed at build time, while the scenes folder is looked up on each call.
  return {CANDYBEAM_VERSION, engine::findAssetDir() / "scenes", game::sceneList()};
}

void runReplayCommand(const Options& opt) {
  if (opt.exportReplay) exportReplay(opt);
  if (opt.importReplay) importReplay(opt);
}

}  // namespace app
