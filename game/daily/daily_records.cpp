/*
 * Holds the day results and the win streak in book_ and carries them to and from daily.json. Load
 * merges the file into book_, so results already held in memory survive it. Record changes book_
 * at once, then queues a job that rereads the file under its lock, merges it and writes the
 * outcome; when that succeeds, a final step takes the written book back into book_. Text read from
 * the file is checked field by field before it reaches a book.
 */
#include "game/daily/daily_records.h"

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <utility>

#include "engine/base/text_escape.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/daily/daily_date.h"
#include "game/progress/file_lock.h"
#include "game/progress/json_record.h"
#include "game/progress/progress_save.h"
#include "game/progress/stored_file.h"
#include "game/progress/xml_helper.h"

namespace game {
using nlohmann::json;

DailyRecords& DailyRecords::of(engine::Engine& engine) {
  if (auto* records = engine.module<DailyRecords>()) return *records;
  return engine.addModule(std::make_unique<DailyRecords>(engine));
}

// Throws when no data folder is set; Record turns that into saveError_ and keeps the result in
// memory only.
std::string DailyRecords::path() const {
  const std::string& folder = engine_.platform().persistentDataPath;
  if (folder.empty())
    throw std::runtime_error(
        "daily.json: no folder for saved data is set, so daily results are not kept");
  return folder + "/daily.json";
}

std::optional<DailyResult> DailyRecords::Of(const std::string& date) const {
  const auto it = book_.days.find(date);
  if (it == book_.days.end()) return std::nullopt;
  return it->second;
}

std::string DailyRecords::toText(const Book& book) {
  nlohmann::ordered_json days = nlohmann::ordered_json::object();
  for (const auto& [date, r] : book.days)
    days[date] = {{"points", r.points}, {"stars", r.stars}, {"won", r.won}};
  nlohmann::ordered_json streak = {{"current", book.streak.current()},
                                   {"best", book.streak.best()}};
  // Left out while no day has been won, which fromText accepts as long as the current count is 0.
  if (const auto last = book.streak.lastWonDay())
    streak["lastWon"] = DailyDate::fromDayNumber(*last).text();
  const nlohmann::ordered_json doc = {{"version", kVersion}, {"days", days}, {"streak", streak}};
  return doc.dump(2) + '\n';
}

// Each damagedRecord call ends the read by throwing, so the lines after a check rely on what it
// tested, and a half-read book is never returned.
DailyRecords::Book DailyRecords::fromText(std::string_view bytes, std::string_view label) {
  try {
    const json doc = parseJsonRecord(bytes, label, kVersion);
    Book book;
    const auto days = doc.find("days");
    if (days == doc.end()) damagedRecord(label, "days is missing");
    if (!days->is_object())
      damagedRecord(label, "days is " + described(*days) + ", expected an object");
    for (const auto& [date, entry] : days->items()) {
      if (!DailyDate::parse(date))
        damagedRecord(label, "days: \"" + engine::escaped(date) + "\" is not a date (YYYY-MM-DD)");
      const std::string place = "days." + date;
      if (!entry.is_object())
        damagedRecord(label, place + " is " + described(entry) + ", expected an object");
      DailyResult r;
      r.points = wholeField(entry, "points", label, place, -1000000, 1000000);
      r.stars = wholeField(entry, "stars", label, place, 0, 3);
      const auto won = entry.find("won");
      if (won == entry.end() || !won->is_boolean())
        damagedRecord(label, place + ".won is " +
                                 (won == entry.end() ? "missing" : described(*won)) +
                                 (won == entry.end() ? "" : ", expected true or false"));
      r.won = won->get<bool>();
      book.days[date] = r;
    }
    const auto streak = doc.find("streak");
    if (streak == doc.end()) damagedRecord(label, "streak is missing");
    if (!streak->is_object())
      damagedRecord(label, "streak is " + described(*streak) + ", expected an object");
    const int current = wholeField(*streak, "current", label, "streak", 0, 0x7fffffff);
    const int best = wholeField(*streak, "best", label, "streak", 0, 0x7fffffff);
    std::optional<long> last;
    if (const auto it = streak->find("lastWon"); it != streak->end()) {
      const auto date = it->is_string() ? DailyDate::parse(it->get<std::string>()) : std::nullopt;
      if (!date)
        damagedRecord(label,
                      "streak.lastWon is " + described(*it) + ", expected a date (YYYY-MM-DD)");
      last = date->dayNumber();
    }
    // A running count needs its last won day to be continued or broken: current 3 without lastWon
    // is damaged, current 0 without it is a fresh streak.
    if (current > 0 && !last) damagedRecord(label, "streak.lastWon is missing");
    book.streak = DayStreak(last, current, best);
    return book;
  } catch (const json::exception& err) {
    damagedRecord(label, "cannot be read: " + engine::escaped(err.what(), 120));
  }
}

// Points and stars are raised separately, so 70 points with 1 star and 50 points with 2 stars
// merge to 70 points and 2 stars, though no single game gave both.
DailyRecords::Book DailyRecords::merged(Book a, const Book& b) {
  for (const auto& [date, r] : b.days) {
    const auto [it, fresh] = a.days.try_emplace(date, r);
    if (fresh) continue;
    it->second.points = std::max(it->second.points, r.points);
    it->second.stars = std::max(it->second.stars, r.stars);
    it->second.won = it->second.won || r.won;
  }
  // A streak without a win counts as a day far below real ones, so one with a win is preferred; on
  // equal days the streak of `a` stays.
  const auto day = [](const DayStreak& s) { return s.lastWonDay().value_or(-1000000000L); };
  const DayStreak& later = day(b.streak) > day(a.streak) ? b.streak : a.streak;
  a.streak =
      DayStreak(later.lastWonDay(), later.current(), std::max(a.streak.best(), b.streak.best()));
  return a;
}

void DailyRecords::Load() {
  finishSaves(engine_);
  engine::guarded(engine_.log(), engine::GuardLog::Message, [this] {
    const std::string file = path();
    try {
      book_ = merged(fromText(readStoredFile(file), file), book_);
    } catch (const XmlError& err) {
      // No file yet is normal on a first run and passes silently; other read errors go on to the
      // guard, and book_ stays as it was.
      if (err.kind() == XmlError::Kind::Missing) return;
      throw;
    }
  });
}

void DailyRecords::Record(const std::string& date, long dayNumber, int points, int stars) {
  const bool won = stars > 0;
  Book run;
  run.days[date] = {points, stars, won};
  run.streak = book_.streak;
  // With day 100 won last and a count of 3, a win on 101 gives 4, one on 103 gives 1, and 100
  // again leaves 3. A lost game leaves the streak alone.
  if (won) run.streak.won(dayNumber);
  // DayStreak::won may move the last won day back after a wrong clock; the merge would then pick
  // the old, later day, so the streak is set again below.
  book_ = merged(std::move(book_), run);
  book_.streak = run.streak;  // this run's count stands, whatever the merge preferred
  std::string file;
  if (auto why = saveOrTellWhy(engine_, [this, &file] { file = path(); })) {
    saveError_ = std::move(why);
    return;
  }
  // Both steps share this copy: the job merges the file into it, and the closing step reads what
  // was written. The job thus leaves book_ alone.
  auto book = std::make_shared<Book>(book_);
  saveInTurn(
      engine_, file,
      [file, book](SaveReport& report) {
        // Held from the read to the write, so another copy that takes the same lock cannot store a
        // result in between and have it overwritten.
        const FileLock lock(file);
        if (lock.held()) removeStrayTemporaries(file);
        try {
          // Another copy of the game may have stored more since: never lower it.
          const Book stored = fromText(readStoredFile(file), file);
          // Copied first, because the merge moves *book away and may return the stored streak.
          const DayStreak mine = book->streak;
          *book = merged(std::move(*book), stored);
          // An empty last won day compares lower than a set one, so a stored win outranks a run
          // that has none.
          if (mine.lastWonDay() >= stored.streak.lastWonDay())
            book->streak = DayStreak(mine.lastWonDay(), mine.current(), book->streak.best());
        } catch (const XmlError& err) {
          // The read fails before the merge begins, so *book still holds this run's results in
          // full.
          settleUnread(file, err, report);
        }
        writeStored(file, toText(*book), report);
      },
      [this, book](const std::optional<std::string>& why) {
        if (!why) {
          // Days are merged rather than replaced, so results recorded while the save was waiting
          // stay in book_.
          const DayStreak mine = book_.streak;
          book_ = merged(std::move(book_), *book);
          book_.streak = DayStreak(book->streak.lastWonDay(), book->streak.current(),
                                   std::max(mine.best(), book->streak.best()));
        }
        saveError_ = why;
      });
}

}  // namespace game
