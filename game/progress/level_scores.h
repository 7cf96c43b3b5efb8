#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/module.h"
#include "game/progress/level_runs.h"

namespace engine {
class Engine;
}

namespace game {

struct SaveReport;

/// What the player has done in one level: the most points a finished run of it reached (won or
/// lost) and the most stars a win earned.
struct LevelRecord {
  int best = 0;
  int stars = 0;
  friend bool operator==(const LevelRecord&, const LevelRecord&) = default;
};

/// Each level's best points and stars, kept in memory for the whole run and stored beside the
/// progress file as "scores.json":
///
///     {"version": 1, "levels": {"7": {"best": 230, "stars": 2}}}
///
/// A level that was never finished has no entry. A result earned with an assist (a slower game,
/// a longer or no clock, the aim line) is a record of its own beside the one earned without,
/// under "assisted", and the file is then version 2 (a version-1 game sets it aside whole
/// rather than drop those records on its next save):
///
///     {"version": 2, "levels": {"7": {"best": 230, "stars": 2,
///                                     "assisted": {"best": 260, "stars": 3}},
///                               "8": {"assisted": {"best": 90, "stars": 1}}}}
///
/// Each level also keeps a table of its best finished runs (LevelRuns: at most three, best
/// first, with and without an assist), and a file that holds one is version 3 (a version-2 game
/// sets it aside whole, as above):
///
///     {"version": 3, "levels": {"7": {"best": 230, "stars": 2, "runs": [
///         {"points": 230, "stars": 2, "timeLeft": 12, "date": "2027-01-03", "assisted": false},
///         {"points": 180, "stars": 1, "timeLeft": 0, "date": "2027-01-02", "assisted": false}]}}}
///
/// "best", "stars" and "assisted" stay as they were beside the runs. A file is written as the
/// lowest version that holds what it has. A service of the
/// engine, with no hooks, that the game's setup adds (see addGameServices): it reads and stores
/// for that engine alone.
class LevelScores final : public engine::Module {
 public:
  using Table = std::map<int, LevelRecord>;
  /// Both kinds of record of every level: earned without an assist, and with one.
  struct RecordSet {
    Table plain;
    Table assisted;
    std::map<int, LevelRuns> runs;  ///< levels without runs have no entry
    friend bool operator==(const RecordSet&, const RecordSet&) = default;
  };
  /// The newest version this game reads, and the one it writes with record tables.
  static constexpr int kVersion = 3;
  /// The version written while no level has an assisted record or a record table.
  static constexpr int kPlainVersion = 1;
  /// The version written with assisted records and no record table.
  static constexpr int kAssistedVersion = 2;

  /// No records yet, for `engine`; nothing is read before LoadScores.
  explicit LevelScores(engine::Engine& engine);
  LevelScores(const LevelScores&) = delete;
  LevelScores& operator=(const LevelScores&) = delete;
  /// The engine's level scores; throws std::runtime_error when it has none.
  [[nodiscard]] static LevelScores& of(engine::Engine& engine);

  /// Reads the scores file into memory, once the saves this run queued are done. None there: no
  /// level has a record. A damaged one, or one of a later version than kVersion, is logged and
  /// the records are empty; the file is kept aside at the next save.
  void LoadScores();
  /// Raises level `level`'s record to `points` and `stars` where they are higher, remembers
  /// `stars` as the last finished level's, and stores the records. Copies of the game saving at
  /// once take turns under the file's lock and none lowers a value another stored. The records
  /// stay raised in memory when the write fails; the failure is logged, kept in SaveError()
  /// and shown on screen. The write is queued (see saveInTurn) and this returns at once.
  /// With `assisted` the run's result goes to the level's assisted record and leaves the other
  /// as it was.
  /// The run also joins the level's record table; returns where it placed there (1 the best, 2,
  /// 3), or none when it did not place.
  std::optional<int> RecordLevel(int level, const LevelRun& run);
  /// The same for a run that finished today with no time left.
  std::optional<int> RecordLevel(int level, int points, int stars, bool assisted = false);

  /// The record of `level`, or none when it was never finished.
  [[nodiscard]] std::optional<LevelRecord> Of(int level) const;
  [[nodiscard]] int StarsOf(int level) const {
    const auto r = Of(level);
    return r ? r->stars : 0;
  }
  /// The assisted record of `level`, or none when no assisted run of it was finished.
  [[nodiscard]] std::optional<LevelRecord> AssistedOf(int level) const;
  /// The best finished runs of `level`, best first; empty when none was kept.
  [[nodiscard]] const LevelRuns& RunsOf(int level) const;
  /// Where the last level finished in this run placed in its record table (1 the best); none
  /// before the first, or when it did not place.
  [[nodiscard]] std::optional<int> LastPlace() const { return lastPlace_; }
  /// Stars of the last level finished in this run; none before the first.
  [[nodiscard]] std::optional<int> LastStars() const { return lastStars_; }
  /// Whether the last level finished in this run was played with an assist; none before the
  /// first.
  [[nodiscard]] std::optional<bool> LastAssisted() const { return lastAssisted_; }
  /// The records earned without an assist.
  [[nodiscard]] const Table& Records() const { return records_.plain; }
  [[nodiscard]] const Table& AssistedRecords() const { return records_.assisted; }
  /// Why the last save failed; none once a save has succeeded since.
  [[nodiscard]] const std::optional<std::string>& SaveError() const { return saveError_; }

  /// The engine's saved-data folder + "/scores.json"; throws when there is none.
  [[nodiscard]] std::string path() const;

  /// The file's bytes for `table` (no assisted records: version 1).
  [[nodiscard]] static std::string toText(const Table& table);
  /// The file's bytes for both kinds of record.
  [[nodiscard]] static std::string toText(const RecordSet& records);
  /// The records earned without an assist in a file's bytes; throws XmlError (kind Damaged)
  /// naming `label` and the place of the fault.
  [[nodiscard]] static Table fromText(std::string_view bytes, std::string_view label);
  /// Every record in a file's bytes, version 1 to 3 (the record tables are read from version
  /// 3 on: before, "runs" was no field of the file's); throws as fromText.
  [[nodiscard]] static RecordSet recordsFromText(std::string_view bytes, std::string_view label);
  /// Each value the higher of the two tables'.
  [[nodiscard]] static Table merged(Table a, const Table& b);
  [[nodiscard]] static RecordSet merged(RecordSet a, const RecordSet& b);

  /// Where the first save that writes a later version over a file of version `version` keeps a
  /// copy of that file: `file` + ".v1", ".v2". A copy already there is never replaced.
  [[nodiscard]] static std::string keptVersion(const std::string& file, int version) {
    return file + ".v" + std::to_string(version);
  }
  [[nodiscard]] static std::string keptVersion1(const std::string& file) {
    return keptVersion(file, 1);
  }
  /// The version a file of `records` is written as.
  [[nodiscard]] static int versionFor(const RecordSet& records);

 private:
  /// The whole durable save of `records` to `file`, off the main thread; returns what was
  /// written.
  static RecordSet store(const std::string& file, RecordSet records, SaveReport& report);

  engine::Engine& engine_;
  RecordSet records_;
  std::optional<int> lastStars_;
  std::optional<int> lastPlace_;
  std::optional<bool> lastAssisted_;
  std::optional<std::string> saveError_;
};

}  // namespace game
