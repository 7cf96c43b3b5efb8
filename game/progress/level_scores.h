#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/module.h"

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
/// A file without assisted records is written as version 1, as before. A service of the
/// engine, with no hooks, that the game's setup adds (see addGameServices): it reads and stores
/// for that engine alone.
class LevelScores final : public engine::Module {
 public:
  using Table = std::map<int, LevelRecord>;
  /// Both kinds of record of every level: earned without an assist, and with one.
  struct RecordSet {
    Table plain;
    Table assisted;
    friend bool operator==(const RecordSet&, const RecordSet&) = default;
  };
  /// The newest version this game reads, and the one it writes with assisted records.
  static constexpr int kVersion = 2;
  /// The version written while no level has an assisted record.
  static constexpr int kPlainVersion = 1;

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
  void RecordLevel(int level, int points, int stars, bool assisted = false);

  /// The record of `level`, or none when it was never finished.
  [[nodiscard]] std::optional<LevelRecord> Of(int level) const;
  [[nodiscard]] int StarsOf(int level) const {
    const auto r = Of(level);
    return r ? r->stars : 0;
  }
  /// The assisted record of `level`, or none when no assisted run of it was finished.
  [[nodiscard]] std::optional<LevelRecord> AssistedOf(int level) const;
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
  /// Both kinds of record in a file's bytes, version 1 or 2; throws as fromText.
  [[nodiscard]] static RecordSet recordsFromText(std::string_view bytes, std::string_view label);
  /// Each value the higher of the two tables'.
  [[nodiscard]] static Table merged(Table a, const Table& b);
  [[nodiscard]] static RecordSet merged(RecordSet a, const RecordSet& b);

  /// Where the first save that writes version 2 over a version-1 file keeps a copy of that
  /// file: `file` + ".v1".
  [[nodiscard]] static std::string keptVersion1(const std::string& file) { return file + ".v1"; }

 private:
  /// The whole durable save of `records` to `file`, off the main thread; returns what was
  /// written.
  static RecordSet store(const std::string& file, RecordSet records, SaveReport& report);

  engine::Engine& engine_;
  RecordSet records_;
  std::optional<int> lastStars_;
  std::optional<bool> lastAssisted_;
  std::optional<std::string> saveError_;
};

}  // namespace game
