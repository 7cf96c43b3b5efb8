#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "game/replay/replay_file.h"

namespace engine {
class Engine;
}

namespace game {

/// A replay kept in the folder, as a listing shows it.
struct KeptReplay {
  std::filesystem::path file;
  std::string level;
  std::string recorded;  ///< "YYYYMMDD-HHMMSS", UTC
  ReplayResult result;
};

/// The replays kept in the data folder's "replays/": one file a finished run, named by the game
/// ("Level7-20270103-012345.cbreplay"). The best run of each level is always kept; of the others
/// at most kMostKept in all stay, the oldest going first. Files are written atomically under the
/// folder's lock ("replays/replays.lock"), so copies of the game take turns.
class ReplayShelf {
 public:
  static constexpr std::size_t kMostKept = 50;
  static constexpr const char* kFolderName = "replays";

  /// The data folder's replay folder.
  [[nodiscard]] static std::filesystem::path folderIn(const std::filesystem::path& dataDir);

  /// Writes `replay` into `folder` (made if missing) under a new name of the game's own, then
  /// drops what the bound leaves no room for. Returns the file written. Throws XmlError (kind
  /// Write) or std::runtime_error naming the file when it cannot be written.
  static std::filesystem::path store(const std::filesystem::path& folder, const ReplayData& replay);
  /// The same in the background, through the engine's save queue; a failure is logged and
  /// shown as the other saves' are.
  static void storeQueued(engine::Engine& engine, const std::filesystem::path& folder,
                          ReplayData replay);

  /// Every readable replay in `folder`, oldest first; `level` non-empty: that level's alone,
  /// read from the files named after it (fileName) and no others. A damaged file there is left
  /// out (and left alone).
  [[nodiscard]] static std::vector<KeptReplay> list(const std::filesystem::path& folder,
                                                    const std::string& level = {});

  /// The kept replays of level `level` (1..45) in the engine's data folder, oldest first, with
  /// their results; none without a data folder. For the level pages and the result panel.
  [[nodiscard]] static std::vector<KeptReplay> keptOf(engine::Engine& engine, int level);

  /// The best of `kept` (ReplayShelf::better; of equal ones the newest), or none when empty.
  [[nodiscard]] static std::optional<KeptReplay> bestOf(const std::vector<KeptReplay>& kept);
  /// The newest of `kept` (oldest first, as keptOf lists them) that scored `points`: the run
  /// just finished, once its replay is written. None when no kept run scored that.
  [[nodiscard]] static std::optional<KeptReplay> newestWith(const std::vector<KeptReplay>& kept,
                                                            int points);

  /// Whether result `a` is a better run than `b`: more points, then more stars, then more time
  /// left.
  [[nodiscard]] static bool better(const ReplayResult& a, const ReplayResult& b);

  /// The name the game gives a replay of `level` recorded at `stamp` (no folder).
  [[nodiscard]] static std::string fileName(const std::string& level, const std::string& stamp);
  /// Now, UTC, as "YYYYMMDD-HHMMSS".
  [[nodiscard]] static std::string stampNow();
};

}  // namespace game
