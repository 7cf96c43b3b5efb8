#pragma once

#include <chrono>
#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

/// One finished run of a level (won or lost), as its record table keeps it.
struct LevelRun {
  int points = 0;         ///< may be below zero: sour blobs cost points
  int stars = 0;          ///< 0 for a loss
  int timeLeft = 0;       ///< seconds on the clock at the end
  std::string date;       ///< the day it finished, UTC: "2027-01-03"
  bool assisted = false;  ///< played with a slower game, a longer or no clock, or the aim line
  friend bool operator==(const LevelRun&, const LevelRun&) = default;
};

/// The day of `when` in UTC as a run's date: "2027-01-03".
[[nodiscard]] std::string utcDate(std::chrono::system_clock::time_point when);
/// Whether `text` is such a date, a real day of the calendar.
[[nodiscard]] bool isRunDate(std::string_view text);

/// The best finished runs of one level, best first, at most kMost: more points first, then more
/// time left, then the earlier date (then more stars, then the run without an assist, so that
/// two runs are in the same order wherever they are sorted).
class LevelRuns final {
 public:
  static constexpr std::size_t kMost = 3;

  LevelRuns() = default;
  /// The table of `runs`, in any order and any number: sorted, and cut after the best kMost.
  explicit LevelRuns(std::vector<LevelRun> runs);

  /// Whether `a` goes before `b`.
  [[nodiscard]] static bool better(const LevelRun& a, const LevelRun& b);

  /// Adds a run just finished, behind every run as good as it, and cuts the table to kMost.
  /// Its place from 1 (the best), or none when it did not make the table.
  std::optional<int> add(const LevelRun& run);

  /// What both tables hold, the best kMost kept. A run that is in both (the same file read
  /// twice) counts once; a run twice in one counts twice. Neither table's runs can be pushed
  /// out by worse ones, so merging never lowers a place.
  [[nodiscard]] static LevelRuns merged(const LevelRuns& a, const LevelRuns& b);

  [[nodiscard]] const std::vector<LevelRun>& runs() const { return runs_; }
  [[nodiscard]] bool empty() const { return runs_.empty(); }

  /// The table as scores.json holds it: [{"points": 230, "stars": 2, "timeLeft": 12,
  /// "date": "2027-01-03", "assisted": false}, ...].
  [[nodiscard]] nlohmann::ordered_json toJson() const;
  /// The table in `value`, a level's "runs" at `place` ("levels.7.runs"); throws XmlError (kind
  /// Damaged) naming `label`, the field and the fault: not an array, more than kMost runs (the
  /// game never writes more, so the file is not one it wrote), a run that is not an object, a
  /// field missing or of the wrong kind, stars outside 0 to 3, time left below zero, a date
  /// that is not a day of the calendar. Runs out of order are put in order.
  [[nodiscard]] static LevelRuns fromJson(const nlohmann::json& value, std::string_view label,
                                          const std::string& place);

  friend bool operator==(const LevelRuns&, const LevelRuns&) = default;

 private:
  std::vector<LevelRun> runs_;  ///< best first
};

}  // namespace game
