/*
 * Holds the best results of each level in memory and keeps them in step with a JSON file that
 * several copies of the game may write. A finished run raises the records in memory first; then a
 * queued job locks the file, merges in what is stored there, writes the result and hands it back
 * to be merged into memory. Merging takes the higher value throughout, so repeating it or changing
 * its order lowers no record. records_ is changed by LoadScores, RecordLevel and the callback of a
 * save, while the job itself works on its own copy.
 */
#include "game/progress/level_scores.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "engine/base/text_escape.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/progress/file_lock.h"
#include "game/progress/json_record.h"
#include "game/progress/level_stars.h"
#include "game/progress/progress_save.h"
#include "game/progress/stored_file.h"
#include "game/progress/xml_helper.h"

namespace game {
namespace {

using nlohmann::json;

// Takes the value itself, already found by the caller, which reports a missing field on its own.
int wholeNumber(const json& v, std::string_view label, const std::string& place) {
  if (!v.is_number_integer()) damagedRecord(label, place + " is " + described(v) + ", expected a whole number");
  const std::optional<int> n = wholeInt(v);
  if (!n) damagedRecord(label, place + " is " + described(v) + ", which does not fit a 32-bit integer");
  return *n;
}

// Accepts just the spelling toText writes. "07" is refused, so it cannot stand beside "7" for the
// same level; "7a" leaves characters unread, and a number too large for int sets ec. The empty
// test comes before front(), which needs at least one character.
int levelKey(const std::string& key, std::string_view label) {
  int level = 0;
  const auto [ptr, ec] = std::from_chars(key.data(), key.data() + key.size(), level);
  if (key.empty() || ec != std::errc() || ptr != key.data() + key.size() || level < 1 ||
      key.front() == '0')
    damagedRecord(label, "levels: \"" + engine::escaped(key) + "\" is not a level number");
  return level;
}

/// The version of a file that has already been read whole.
int versionOf(std::string_view bytes, std::string_view label) {
  return parseJsonRecord(bytes, label, LevelScores::kVersion).value("version", 0);
}

}  // namespace

LevelScores::LevelScores(engine::Engine& engine) : engine_(engine) {}

// Turns a missing module into an exception, so callers get a reference they need not test.
LevelScores& LevelScores::of(engine::Engine& engine) {
  auto* scores = engine.module<LevelScores>();
  if (!scores) throw std::runtime_error("the engine has no level scores module");
  return *scores;
}

// Throws when no folder is set, so callers run it where a throw is handled: LoadScores inside
// guarded, RecordLevel inside saveOrTellWhy.
std::string LevelScores::path() const {
  const std::string& folder = engine_.platform().persistentDataPath;
  if (folder.empty())
    throw std::runtime_error("scores.json: no folder for saved data is set, so scores are not kept");
  return folder + "/scores.json";
}

std::string LevelScores::toText(const Table& table) { return toText(RecordSet{table, {}}); }

std::string LevelScores::toText(const RecordSet& records) {
  const auto fields = [](const LevelRecord& r) {
    return nlohmann::ordered_json{{"best", r.best}, {"stars", r.stars}};
  };
  // Levels in number order; a level's own record first, its assisted one after it.
  std::map<int, nlohmann::ordered_json> entries;
  // This loop has to run first: it assigns the whole entry and would wipe an "assisted" or "runs"
  // field added earlier. The next two loops add one field each, and create the entry where a level
  // has no plain record.
  for (const auto& [level, r] : records.plain) entries[level] = fields(r);
  for (const auto& [level, r] : records.assisted) entries[level]["assisted"] = fields(r);
  // A level with runs needs a plain or assisted record as well, since recordsFromText refuses an
  // entry that has neither. RecordLevel keeps to this by storing a record with each run.
  for (const auto& [level, runs] : records.runs)
    if (!runs.empty()) entries[level]["runs"] = runs.toJson();
  nlohmann::ordered_json levels = nlohmann::ordered_json::object();
  // The map yields numbers in order and the ordered object keeps it, so level 2 comes before 10;
  // sorted as text, "10" would come first.
  for (auto& [level, entry] : entries) levels[std::to_string(level)] = std::move(entry);
  const nlohmann::ordered_json doc = {{"version", versionFor(records)}, {"levels", levels}};
  return doc.dump(2) + '\n';
}

// Record tables decide first, whether or not there are assisted records. An entry with an empty
// table does not count, matching toText, which leaves it out.
int LevelScores::versionFor(const RecordSet& records) {
  const bool runs = std::any_of(records.runs.begin(), records.runs.end(),
                                [](const auto& entry) { return !entry.second.empty(); });
  if (runs) return kVersion;
  return records.assisted.empty() ? kPlainVersion : kAssistedVersion;
}

// The whole file is still checked: a fault in an assisted record or a run table throws here too.
LevelScores::Table LevelScores::fromText(std::string_view bytes, std::string_view label) {
  return recordsFromText(bytes, label).plain;
}

// Gives back a full set or throws; the records read before a fault are dropped with the local set.
LevelScores::RecordSet LevelScores::recordsFromText(std::string_view bytes,
                                                    std::string_view label) {
  // One record's fields, at `place` ("levels.7" or "levels.7.assisted").
  const auto record = [label](const json& entry, const std::string& place) {
    LevelRecord r;
    const auto best = entry.find("best");
    if (best == entry.end()) damagedRecord(label, place + ".best is missing");
    r.best = wholeNumber(*best, label, place + ".best");
    const auto stars = entry.find("stars");
    if (stars == entry.end()) damagedRecord(label, place + ".stars is missing");
    r.stars = wholeNumber(*stars, label, place + ".stars");
    if (r.stars < 0 || r.stars > LevelStars::kMostStars)
      damagedRecord(label, place + ".stars is " + std::to_string(r.stars) + ", expected 0 to 3");
    return r;
  };
  try {
    const json doc = parseJsonRecord(bytes, label, kVersion);
    // In a file of version 1 or 2 a "runs" field is passed over without being checked.
    const bool withRuns = doc.value("version", 0) >= kVersion;
    const auto levels = doc.find("levels");
    if (levels == doc.end()) damagedRecord(label, "levels is missing");
    if (!levels->is_object()) damagedRecord(label, "levels is " + described(*levels) + ", expected an object");
    RecordSet records;
    for (const auto& [key, entry] : levels->items()) {
      const int level = levelKey(key, label);
      const std::string place = "levels." + key;
      if (!entry.is_object()) damagedRecord(label, place + " is " + described(entry) + ", expected an object");
      const auto assisted = entry.find("assisted");
      if (assisted != entry.end()) {
        if (!assisted->is_object())
          damagedRecord(label,
                        place + ".assisted is " + described(*assisted) + ", expected an object");
        records.assisted[level] = record(*assisted, place + ".assisted");
      }
      // A level played only with an assist has no record of its own beside that one.
      const bool assistedOnly =
          assisted != entry.end() && !entry.contains("best") && !entry.contains("stars");
      // With just one of "best" and "stars" beside "assisted", the entry still goes through
      // record, which reports the other as missing. An entry with none of the three fields is
      // refused the same way.
      if (!assistedOnly) records.plain[level] = record(entry, place);
      if (const auto runs = entry.find("runs"); withRuns && runs != entry.end()) {
        LevelRuns table = LevelRuns::fromJson(*runs, label, place + ".runs");
        // An empty array leaves no entry, so a set read from it equals one that never had runs for
        // that level.
        if (!table.empty()) records.runs[level] = std::move(table);
      }
    }
    return records;
  } catch (const json::exception& err) {
    // Nothing of the library's may end a load or a save: what it found is a damaged file.
    damagedRecord(label, "cannot be read: " + engine::escaped(err.what(), 120));
  }
}

// Points and stars are raised separately, so the two may come from different runs: 230 points with
// 1 star and 180 with 3 give 230 with 3.
LevelScores::Table LevelScores::merged(Table a, const Table& b) {
  for (const auto& [level, r] : b) {
    // Leaves an existing record untouched and reports it through fresh, so one lookup serves both
    // cases.
    const auto [it, fresh] = a.try_emplace(level, r);
    if (fresh) continue;
    it->second.best = std::max(it->second.best, r.best);
    it->second.stars = std::max(it->second.stars, r.stars);
  }
  return a;
}

LevelScores::RecordSet LevelScores::merged(RecordSet a, const RecordSet& b) {
  a.plain = merged(std::move(a.plain), b.plain);
  a.assisted = merged(std::move(a.assisted), b.assisted);
  for (const auto& [level, runs] : b.runs) {
    // Creates an empty table where this side has none; merging with it yields the other side's
    // runs.
    LevelRuns& mine = a.runs[level];
    mine = LevelRuns::merged(mine, runs);
  }
  return a;
}

std::optional<LevelRecord> LevelScores::Of(int level) const {
  const auto it = records_.plain.find(level);
  if (it == records_.plain.end()) return std::nullopt;
  return it->second;
}

// Returns a reference to a shared empty table for an unknown level, so the lookup adds no entry.
// Do not hold the reference across RecordLevel, LoadScores or a finished save, which replace or
// change the tables.
const LevelRuns& LevelScores::RunsOf(int level) const {
  static const LevelRuns kNone;
  const auto it = records_.runs.find(level);
  return it == records_.runs.end() ? kNone : it->second;
}

std::optional<LevelRecord> LevelScores::AssistedOf(int level) const {
  const auto it = records_.assisted.find(level);
  if (it == records_.assisted.end()) return std::nullopt;
  return it->second;
}

// The file is read and parsed before records_ is assigned, so a throw on the way leaves the
// records in memory as they were.
void LevelScores::LoadScores() {
  finishSaves(engine_);  // the file as this run last saved it
  engine::guarded(engine_.log(), engine::GuardLog::Message, [this] {
    const std::string file = path();
    try {
      // What another copy of the game stored since is kept with what this one holds.
      records_ = merged(recordsFromText(readStoredFile(file), file), records_);
    } catch (const XmlError& err) {
      // No file yet is the normal state before the first save, so it is not passed on to be logged
      // as other faults are.
      if (err.kind() == XmlError::Kind::Missing) return;
      throw;
    }
  });
}

// Static because it runs off the main thread: it gets what it needs as arguments and cannot reach
// records_.
LevelScores::RecordSet LevelScores::store(const std::string& file, RecordSet records,
                                          SaveReport& report) {
  // Lives to the end of the function, so that reading, merging and writing form one turn. Released
  // earlier, it would let another copy store a result between the read and the write, and that
  // result would be lost.
  const FileLock lock(file);
  if (lock.held()) removeStrayTemporaries(file);
  // Declared outside the try because the bytes as read are needed again for the kept copy.
  std::string stored;
  bool read = false;
  try {
    stored = readStoredFile(file);
    // Another copy of the game may have stored more since this one loaded: never lower it.
    records = merged(std::move(records), recordsFromText(stored, file));
    // Set after parsing as well as reading, so versionOf below is given bytes that have already
    // parsed once.
    read = true;
  } catch (const XmlError& err) {
    settleUnread(file, err, report);
  }
  // A later version replaces a file that a game of its own version could still read: a copy of
  // it stays beside, once for each version replaced (an earlier copy is never overwritten).
  const int version = versionFor(records);
  // Compares with the merged records' version. A version 1 file that gains its first run table
  // goes to 3, and 1 < 3 keeps it as "scores.json.v1". When nothing was read, was equals version
  // and no copy is made.
  if (const int was = read ? versionOf(stored, file) : version; was < version) {
    const std::string copy = keptVersion(file, was);
    std::error_code ec;
    // Looks at the entry itself and not at a link's target, so even a link to nothing counts as a
    // name already taken.
    if (!std::filesystem::exists(std::filesystem::symlink_status(copy, ec))) {
      // Comes before the main file is written, so that a throw here leaves the function with the
      // old file still in place.
      writeStoredBytes(copy, stored);
      report.lines.push_back(
          file + ": written as version " + std::to_string(version) +
          (version == kVersion ? " for the record tables" : " for the assisted records") +
          "; kept the version " + std::to_string(was) + " file as " + copy);
    }
  }
  writeStored(file, toText(records), report);
  return records;
}

// Time left is stored as 0, so among equal points this run ranks behind one that had time on the
// clock.
std::optional<int> LevelScores::RecordLevel(int level, int points, int stars, bool assisted) {
  return RecordLevel(
      level, LevelRun{points, stars, 0, utcDate(std::chrono::system_clock::now()), assisted});
}

std::optional<int> LevelScores::RecordLevel(int level, const LevelRun& run) {
  lastStars_ = run.stars;
  lastAssisted_ = run.assisted;
  // A set holding just this run's result; merging it in raises the level's record where it is
  // higher and otherwise changes nothing.
  RecordSet result;
  (run.assisted ? result.assisted : result.plain)[level] = {run.points, run.stars};
  records_ = merged(std::move(records_), result);
  // Uses add and not merged, which would fold two identical runs into one: finishing twice on the
  // same day with the same result has to count twice.
  const std::optional<int> place = records_.runs[level].add(run);
  lastPlace_ = place;
  std::string file;
  // Without a data folder there is nothing to queue: that is said at once.
  if (auto why = saveOrTellWhy(engine_, [this, &file] { file = path(); })) {
    // The records in memory stay raised and the place is still returned; just the storing is given
    // up.
    saveError_ = std::move(why);
    return place;
  }
  // Filled off the main thread with what was written, read back on it once the save is told.
  auto table = std::make_shared<RecordSet>(records_);
  // The job captures file and table by value, because this function has returned by the time it
  // runs. The callback merges instead of assigning, or runs recorded while the save was waiting
  // would vanish from memory. It also uses this, so the module must still exist when the save is
  // told.
  saveInTurn(
      engine_, file,
      [file, table](SaveReport& report) { *table = store(file, std::move(*table), report); },
      [this, table](const std::optional<std::string>& why) {
        // What another copy of the game stored is kept with what this one holds.
        if (!why) records_ = merged(std::move(records_), *table);
        // Set after success as well, when why is empty, which clears the message of an earlier
        // failure.
        saveError_ = why;
      });
  // Counted against the table in memory when the run was added. Better runs that the save brings
  // in from another copy change neither this value nor lastPlace_.
  return place;
}

}  // namespace game
