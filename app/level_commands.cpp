/*
 * Runs the commands on the player's own levels: import, export and list. Each one settles the data
 * folder first and hands it to the level store. Only import builds a Checker, because a new file
 * has to be loaded the way the game loads it; export and list need no engine. Results go to stdout
 * and notices to stderr, so a listing can be piped.
 */
#include "app/level_commands.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/game_app.h"
#include "engine/base/text_escape.h"
#include "engine/core/engine.h"
#include "engine/platform/asset_folder.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/runtime.h"
#include "game/custom/custom_levels.h"
#include "game/custom/custom_play.h"
#include "game/game_setup.h"

namespace app {
namespace {

namespace fs = std::filesystem;

std::string shown(const fs::path& p) { return engine::escaped(p.string(), engine::kMessageLength); }

// Turns the folder's runtime_error into RunError, which main() answers with exit status 2 instead
// of 1.
std::string dataFolderOf(const Options& opt) {
  try {
    return engine::dataFolder(opt.dataDir, [](std::string_view line) {
      std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    });
  } catch (const std::runtime_error& err) {
    throw RunError{err.what()};
  }
}

/// A game without a window or a sound device, enough to check a level as the game loads it.
struct Checker {
  // The data path and the log sink are set before CustomPlay is made, so whatever it does on
  // creation already uses them.
  explicit Checker(const std::string& dataDir) {
    engine::RuntimeOptions ro;
    ro.assetDir = engine::findAssetDir();
    ro.headless = true;
    ro.diagnostics = [](std::string_view) {};  // one line on failure, nothing else
    runtime = std::make_unique<engine::Runtime>(ro);
    game::registerGameComponents(runtime->registry());
    engine::Engine& e = runtime->engine();
    e.platform().persistentDataPath = dataDir;
    e.log().setSink([](std::string_view line) {
      std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    });
    e.addModule(
        std::make_unique<game::CustomPlay>(e, runtime->loader(), runtime->assetDir() / "scenes"));
  }
  std::unique_ptr<engine::Runtime> runtime;
};

void importLevel(const Options& opt) {
  const std::string data = dataFolderOf(opt);
  std::string id;
  try {
    // The checker lives only inside this block, so its runtime is gone before the success line is
    // printed; id is declared outside to outlast it.
    Checker checker(data);
    id = game::CustomLevels::importFile(checker.runtime->engine(), *opt.importLevel);
  } catch (const game::CustomLevelError& err) {
    throw RunError{err.what()};
  } catch (const std::runtime_error& err) {  // the runtime: the input mapping, the font
    throw RunError{"--import-level " + shown(*opt.importLevel) + ": " + err.what()};
  }
  std::printf("imported %s as %s\n", shown(*opt.importLevel).c_str(), id.c_str());
}

void exportLevel(const Options& opt) {
  try {
    // A RunError from dataFolderOf() passes this handler untouched, since only CustomLevelError is
    // caught.
    game::CustomLevels::exportTo(dataFolderOf(opt), *opt.exportLevel, *opt.exportTo);
  } catch (const game::CustomLevelError& err) {
    throw RunError{err.what()};
  }
  std::printf("exported %s to %s\n", engine::escaped(*opt.exportLevel).c_str(),
              shown(*opt.exportTo).c_str());
}

void listLevels(const Options& opt) {
  for (const game::CustomLevel& level : game::CustomLevels::list(dataFolderOf(opt))) {
    // A level without a best score prints "best -", so every line keeps its six tab-separated
    // columns.
    const std::string best = level.best ? std::to_string(*level.best) : "-";
    std::printf("%s\t%s\tworld %d\tbest %s\tstars %d\t%s\n", level.id.c_str(),
                level.published ? "published" : "draft", level.world, best.c_str(), level.stars,
                engine::escaped(level.title, engine::kMessageLength).c_str());
  }
}

}  // namespace

// The options are tested independently, in this order: a listing asked for together with an import
// is read after the import is done, and a RunError skips whatever is left.
void runLevelCommand(const Options& opt) {
  if (opt.importLevel) importLevel(opt);
  if (opt.exportLevel) exportLevel(opt);
  if (opt.levelList) listLevels(opt);
}

}  // namespace app
