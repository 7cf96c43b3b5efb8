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
/// A level that was never finished has no entry. A service of the engine, with no hooks, that
/// the game's setup adds (see addGameServices): it reads and stores for that engine alone.
class LevelScores final : public engine::Module {
 public:
  using Table = std::map<int, LevelRecord>;
  static constexpr int kVersion = 1;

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
  void RecordLevel(int level, int points, int stars);

  /// The record of `level`, or none when it was never finished.
  [[nodiscard]] std::optional<LevelRecord> Of(int level) const;
  [[nodiscard]] int StarsOf(int level) const {
    const auto r = Of(level);
    return r ? r->stars : 0;
  }
  /// Stars of the last level finished in this run; none before the first.
  [[nodiscard]] std::optional<int> LastStars() const { return lastStars_; }
  [[nodiscard]] const Table& Records() const { return records_; }
  /// Why the last save failed; none once a save has succeeded since.
  [[nodiscard]] const std::optional<std::string>& SaveError() const { return saveError_; }

  /// The engine's saved-data folder + "/scores.json"; throws when there is none.
  [[nodiscard]] std::string path() const;

  /// The file's bytes for `table`.
  [[nodiscard]] static std::string toText(const Table& table);
  /// The records in a file's bytes; throws XmlError (kind Damaged) naming `label` and the
  /// place of the fault.
  [[nodiscard]] static Table fromText(std::string_view bytes, std::string_view label);
  /// Each value the higher of the two tables'.
  [[nodiscard]] static Table merged(Table a, const Table& b);

 private:
  /// The whole durable save of `table` to `file`, off the main thread; returns what was written.
  static Table store(const std::string& file, Table table, SaveReport& report);

  engine::Engine& engine_;
  Table records_;
  std::optional<int> lastStars_;
  std::optional<std::string> saveError_;
};

}  // namespace game
