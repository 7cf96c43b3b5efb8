#include "game/replay/best_replays.h"

#include <charconv>
#include <string>
#include <string_view>

#include "engine/core/engine.h"
#include "game/progress/progress_save.h"
#include "game/replay/replay_director.h"

namespace game {
namespace {

/// 7 for "Level7"; none for a name that is not a numbered level.
std::optional<int> levelOf(std::string_view name) {
  constexpr std::string_view kWord = "Level";
  if (!name.starts_with(kWord)) return std::nullopt;
  name.remove_prefix(kWord.size());
  int n = 0;
  const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), n);
  if (ec != std::errc() || end != name.data() + name.size() || n <= 0) return std::nullopt;
  return n;
}

}  // namespace

BestReplays::BestReplays(engine::Engine& engine) {
  const auto& data = engine.platform().persistentDataPath;
  if (data.empty() || !canStartReplay(engine)) return;
  finishSaves(engine);  // the run just finished is listed once its replay is written
  *this = BestReplays(ReplayShelf::list(ReplayShelf::folderIn(data)));
}

BestReplays::BestReplays(const std::vector<KeptReplay>& kept) {
  // Oldest first: of equal runs the newer one is kept.
  for (const KeptReplay& k : kept) {
    const auto level = levelOf(k.level);
    if (!level) continue;
    const auto it = best_.find(*level);
    if (it == best_.end())
      best_.emplace(*level, k);
    else if (!ReplayShelf::better(it->second.result, k.result))
      it->second = k;
  }
}

const KeptReplay* BestReplays::of(int level) const {
  const auto it = best_.find(level);
  return it == best_.end() ? nullptr : &it->second;
}

bool BestReplays::watch(engine::Engine& engine, int level) const {
  const KeptReplay* run = of(level);
  if (!run) {
    engine.log().write("replay: no kept replay of Level" + std::to_string(level));
    return false;
  }
  return startReplay(engine, run->file);
}

}  // namespace game
