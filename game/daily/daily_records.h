#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/module.h"
#include "game/daily/day_streak.h"

namespace engine {
class Engine;
}

namespace game {

/// The best result of one day's daily level.
struct DailyResult {
  int points = 0;
  int stars = 0;
  bool won = false;
};

/// The daily levels' records in the data folder's daily.json: each day's best result (by date,
/// "2027-01-03") and the day streak. A service without hooks; a save goes through the
/// background save queue under the file's lock, never lowering what another copy of the game
/// stored; a damaged file is named in one line and kept aside by the next save.
class DailyRecords final : public engine::Module {
 public:
  static constexpr int kVersion = 1;

  struct Book {
    std::map<std::string, DailyResult> days;
    DayStreak streak;
  };

  explicit DailyRecords(engine::Engine& engine) : engine_(engine) {}
  /// The engine's records; added on first use.
  [[nodiscard]] static DailyRecords& of(engine::Engine& engine);

  /// Reads daily.json (what another copy stored is kept with what this one holds). A damaged
  /// file is named in the log and this run starts from what it holds.
  void Load();
  /// Keeps a finished daily level of `date`: its best points and stars, and a win counted
  /// towards the streak. Saved in the background.
  void Record(const std::string& date, long dayNumber, int points, int stars);

  [[nodiscard]] const Book& book() const { return book_; }
  [[nodiscard]] std::optional<DailyResult> Of(const std::string& date) const;
  [[nodiscard]] const std::optional<std::string>& SaveError() const { return saveError_; }

  [[nodiscard]] static std::string toText(const Book& book);
  /// Throws XmlError (damaged) naming `label` and the place: "daily.json: days.2027-01-03.stars
  /// is 7, expected 0 to 3".
  [[nodiscard]] static Book fromText(std::string_view bytes, std::string_view label);
  /// Each day's best of both; the streak of the one whose last won day is later, the best
  /// streak of both.
  [[nodiscard]] static Book merged(Book a, const Book& b);

 private:
  [[nodiscard]] std::string path() const;
  engine::Engine& engine_;
  Book book_;
  std::optional<std::string> saveError_;
};

}  // namespace game
