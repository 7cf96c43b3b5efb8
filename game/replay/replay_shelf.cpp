/*
 * Stores finished runs as files in one folder and answers questions about what is there. Writing
 * goes through store(), directly or as a job on the engine's save queue, which picks a free name
 * under the folder's lock, writes the file and then prunes the folder. Reading goes through
 * list(), which opens and sorts the files; prune() works from the same listing. The order it
 * gives, oldest first, is what pruning and the searches for the best and the newest run rely on.
 * No index is kept: the folder itself is the only state.
 */
#include "game/replay/replay_shelf.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <map>
#include <memory>
#include <system_error>

#include "engine/core/engine.h"
#include "game/progress/file_lock.h"
#include "game/progress/progress_save.h"
#include "game/progress/stored_file.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// The extension is tested first, so front() sees a name that is not empty.
bool isReplayName(const fs::path& p) {
  return p.extension() == ReplayData::kExtension && p.filename().string().front() != '.';
}

/// Oldest first: by the stamp recorded, then by name.
bool older(const KeptReplay& a, const KeptReplay& b) {
  // Stamps have a fixed width with the year first, so comparing them as text compares them in
  // time.
  if (a.recorded != b.recorded) return a.recorded < b.recorded;
  return a.file.filename() < b.file.filename();
}

/// Drops the oldest replays past the bound, never the best of a level.
void prune(const fs::path& folder) {
  // The map below points into this vector, so it must not grow or be reordered until the files to
  // drop are chosen.
  std::vector<KeptReplay> kept = ReplayShelf::list(folder);
  if (kept.size() <= ReplayShelf::kMostKept) return;
  std::map<std::string, const KeptReplay*> best;
  for (const KeptReplay& r : kept) {
    auto& b = best[r.level];
    // On a tie the older run stays the best: it was there first.
    if (!b || ReplayShelf::better(r.result, b->result)) b = &r;
  }
  // With 52 replays and a bound of 50, the two oldest that are no level's best go. If too few
  // others exist, the folder stays over the bound.
  std::size_t count = kept.size();
  std::vector<fs::path> drop;
  for (const KeptReplay& r : kept) {  // oldest first
    if (count <= ReplayShelf::kMostKept) break;
    if (best[r.level] == &r) continue;
    drop.push_back(r.file);
    --count;
  }
  for (const fs::path& f : drop) {
    // A file that cannot be removed is passed over, as the new replay is already written by then.
    std::error_code ec;
    fs::remove(f, ec);
  }
}

}  // namespace

fs::path ReplayShelf::folderIn(const fs::path& dataDir) { return dataDir / kFolderName; }

bool ReplayShelf::better(const ReplayResult& a, const ReplayResult& b) {
  // Equal results are better in neither direction; the tie rules of prune() and bestOf() depend on
  // that.
  if (a.points != b.points) return a.points > b.points;
  if (a.stars != b.stars) return a.stars > b.stars;
  return a.timeLeft > b.timeLeft;
}

std::string ReplayShelf::stampNow() {
  const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&t, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
  return text;
}

std::string ReplayShelf::fileName(const std::string& level, const std::string& stamp) {
  return level + "-" + stamp + std::string(ReplayData::kExtension);
}

fs::path ReplayShelf::store(const fs::path& folder, const ReplayData& replay) {
  if (!levelLike(replay.level))
    throw std::runtime_error("a replay of " + replay.level + " is no level's; not kept");
  // A folder that already exists is no error here.
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) throw std::runtime_error(folder.string() + ": cannot make the folder: " + ec.message());
  const FileLock lock((folder / "replays").string());
  const std::string stamp = replay.recorded.empty() ? stampNow() : replay.recorded;
  fs::path file = folder / fileName(replay.level, stamp);
  // A second run with the same stamp gets "-2", the next "-3". symlink_status does not follow
  // links, so even a dangling link counts as a taken name.
  for (int n = 2; fs::exists(fs::symlink_status(file, ec)); ++n)
    file = folder / fileName(replay.level, stamp + "-" + std::to_string(n));
  // Without the lock, a temporary found here could belong to another copy of the game that is
  // still writing.
  if (lock.held()) removeStrayTemporaries(file.string());
  writeStoredBytes(file.string(), replay.toText());
  prune(folder);
  return file;
}

void ReplayShelf::storeQueued(engine::Engine& engine, const fs::path& folder, ReplayData replay) {
  // The stamp is fixed before queueing, so it tells when the run was handed over, not when the job
  // ran, and the key matches the name store() starts from.
  if (replay.recorded.empty()) replay.recorded = stampNow();
  const std::string key = (folder / fileName(replay.level, replay.recorded)).string();
  auto data = std::make_shared<ReplayData>(std::move(replay));
  saveInTurn(
      engine, key,
      [folder, data](SaveReport& report) {
        // If store() throws, written is not set here.
        store(folder, *data);
        report.written = true;
      },
      [](const std::optional<std::string>&) {});
}

std::vector<KeptReplay> ReplayShelf::keptOf(engine::Engine& engine, int level) {
  const auto& data = engine.platform().persistentDataPath;
  if (data.empty()) return {};
  finishSaves(engine);  // a replay being written is listed once it is there
  return list(folderIn(data), "Level" + std::to_string(level));
}

std::optional<KeptReplay> ReplayShelf::bestOf(const std::vector<KeptReplay>& kept) {
  std::optional<KeptReplay> best;
  // A tie replaces the earlier pick, so with a list ordered oldest first the newest of equal runs
  // wins.
  for (const KeptReplay& k : kept)
    if (!best || !better(best->result, k.result)) best = k;
  return best;
}

std::optional<KeptReplay> ReplayShelf::newestWith(const std::vector<KeptReplay>& kept, int points) {
  for (auto it = kept.rbegin(); it != kept.rend(); ++it)
    if (it->result.points == points) return *it;
  return std::nullopt;
}

// A missing folder gives an empty list. The dash after the level's name keeps "Level1" from taking
// in the files of "Level10".
std::vector<KeptReplay> ReplayShelf::list(const fs::path& folder, const std::string& level) {
  std::vector<KeptReplay> out;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path p = it->path();
    if (!isReplayName(p) || !it->is_regular_file(ec)) continue;
    // Every kept file bears its level's name (fileName), so one level's listing reads only its
    // own files: a level's start asks for its best run.
    if (!level.empty() && p.filename().string().rfind(level + "-", 0) != 0) continue;
    try {
      const ReplayData d = ReplayData::readFile(p);
      // The level recorded inside decides, so a renamed file does not turn up under another level.
      if (!level.empty() && d.level != level) continue;
      out.push_back({p, d.level, d.recorded, d.result});
    } catch (const ReplayError&) {
      // a damaged file is no kept replay; it stays as it is
    }
  }
  std::sort(out.begin(), out.end(), older);
  return out;
}

}  // namespace game
