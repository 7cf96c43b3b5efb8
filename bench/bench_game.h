#pragma once

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

#include "engine/platform/runtime.h"
#include "game/game_setup.h"

namespace bench {

/// A headless engine with the game's components and services (no language table is loaded, so
/// the screens show their words' keys), fresh statics and a data folder of its own: the levels
/// and menus save progress when they start, and a benchmark run from the source tree must not
/// leave the player's file there.
struct BenchGame {
  BenchGame() : rt(options()) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "candybeam-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder for the bench");
    dataDir = pattern;
    rt.engine().platform().persistentDataPath = dataDir;
    game::registerGameComponents(rt.registry());
    game::addGameServices(rt.engine());
    game::resetGameStatics();
    rt.engine().setSceneList(game::sceneList());
  }
  BenchGame(const BenchGame&) = delete;
  BenchGame& operator=(const BenchGame&) = delete;
  ~BenchGame() {
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
  }
  static engine::RuntimeOptions options() {
    engine::RuntimeOptions o;
    o.assetDir = CANDYBEAM_ASSET_DIR;
    return o;
  }
  engine::Runtime rt;
  std::string dataDir;
};

}  // namespace bench
