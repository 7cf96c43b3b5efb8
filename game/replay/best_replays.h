#pragma once

#include <map>
#include <optional>

#include "game/replay/replay_shelf.h"

namespace engine {
class Engine;
}

namespace game {

/// The best kept replay of each level (ReplayShelf::better), read once from the data folder:
/// the level pages show a "Watch" badge on the levels that have one, and it plays that run.
/// Reading the folder parses every kept file, so a menu reads it when it starts, not each frame.
class BestReplays {
 public:
  BestReplays() = default;
  /// The best kept run of every level in `engine`'s data folder; none while a replay plays or
  /// when no replay can be started from a button (canStartReplay).
  explicit BestReplays(engine::Engine& engine);
  /// Made from a listing (ReplayShelf::list), whatever may start it.
  explicit BestReplays(const std::vector<KeptReplay>& kept);

  /// The best kept run of level `level`, or nullptr.
  [[nodiscard]] const KeptReplay* of(int level) const;
  /// Starts the best kept run of `level` (startReplay); false, with the reason in the log, when
  /// it has none or it is refused.
  bool watch(engine::Engine& engine, int level) const;

 private:
  std::map<int, KeptReplay> best_;
};

}  // namespace game
