#include "game/progress/level_scores.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/base/text_escape.h"
#include "game/progress/file_lock.h"
#include "game/progress/json_record.h"
#include "game/progress/level_stars.h"
#include "game/progress/progress_save.h"
#include "game/progress/stored_file.h"
#include "game/progress/xml_helper.h"

namespace game {
namespace {

using nlohmann::json;

int wholeNumber(const json& v, std::string_view label, const std::string& place) {
  if (!v.is_number_integer()) damagedRecord(label, place + " is " + described(v) + ", expected a whole number");
  const std::optional<int> n = wholeInt(v);
  if (!n) damagedRecord(label, place + " is " + described(v) + ", which does not fit a 32-bit integer");
  return *n;
}

int levelKey(const std::string& key, std::string_view label) {
  int level = 0;
  const auto [ptr, ec] = std::from_chars(key.data(), key.data() + key.size(), level);
  if (key.empty() || ec != std::errc() || ptr != key.data() + key.size() || level < 1 ||
      key.front() == '0')
    damagedRecord(label, "levels: \"" + engine::escaped(key) + "\" is not a level number");
  return level;
}

}  // namespace

LevelScores::LevelScores(engine::Engine& engine) : engine_(engine) {}

LevelScores& LevelScores::of(engine::Engine& engine) {
  auto* scores = engine.module<LevelScores>();
  if (!scores) throw std::runtime_error("the engine has no level scores module");
  return *scores;
}

std::string LevelScores::path() const {
  const std::string& folder = engine_.platform().persistentDataPath;
  if (folder.empty())
    throw std::runtime_error("scores.json: no folder for saved data is set, so scores are not kept");
  return folder + "/scores.json";
}

std::string LevelScores::toText(const Table& table) {
  nlohmann::ordered_json levels = nlohmann::ordered_json::object();
  for (const auto& [level, r] : table)
    levels[std::to_string(level)] = {{"best", r.best}, {"stars", r.stars}};
  const nlohmann::ordered_json doc = {{"version", kVersion}, {"levels", levels}};
  return doc.dump(2) + '\n';
}

LevelScores::Table LevelScores::fromText(std::string_view bytes, std::string_view label) {
  try {
    const json doc = parseJsonRecord(bytes, label, kVersion);
    const auto levels = doc.find("levels");
    if (levels == doc.end()) damagedRecord(label, "levels is missing");
    if (!levels->is_object()) damagedRecord(label, "levels is " + described(*levels) + ", expected an object");
    Table table;
    for (const auto& [key, entry] : levels->items()) {
      const int level = levelKey(key, label);
      const std::string place = "levels." + key;
      if (!entry.is_object()) damagedRecord(label, place + " is " + described(entry) + ", expected an object");
      LevelRecord r;
      const auto best = entry.find("best");
      if (best == entry.end()) damagedRecord(label, place + ".best is missing");
      r.best = wholeNumber(*best, label, place + ".best");
      const auto stars = entry.find("stars");
      if (stars == entry.end()) damagedRecord(label, place + ".stars is missing");
      r.stars = wholeNumber(*stars, label, place + ".stars");
      if (r.stars < 0 || r.stars > LevelStars::kMostStars)
        damagedRecord(label, place + ".stars is " + std::to_string(r.stars) + ", expected 0 to 3");
      table[level] = r;
    }
    return table;
  } catch (const json::exception& err) {
    // Nothing of the library's may end a load or a save: what it found is a damaged file.
    damagedRecord(label, "cannot be read: " + engine::escaped(err.what(), 120));
  }
}

LevelScores::Table LevelScores::merged(Table a, const Table& b) {
  for (const auto& [level, r] : b) {
    const auto [it, fresh] = a.try_emplace(level, r);
    if (fresh) continue;
    it->second.best = std::max(it->second.best, r.best);
    it->second.stars = std::max(it->second.stars, r.stars);
  }
  return a;
}

std::optional<LevelRecord> LevelScores::Of(int level) const {
  const auto it = records_.find(level);
  if (it == records_.end()) return std::nullopt;
  return it->second;
}

void LevelScores::LoadScores() {
  finishSaves(engine_);  // the file as this run last saved it
  engine::guarded(engine_.log(), engine::GuardLog::Message, [this] {
    const std::string file = path();
    try {
      // What another copy of the game stored since is kept with what this one holds.
      records_ = merged(fromText(readStoredFile(file), file), records_);
    } catch (const XmlError& err) {
      if (err.kind() == XmlError::Kind::Missing) return;
      throw;
    }
  });
}

LevelScores::Table LevelScores::store(const std::string& file, Table table, SaveReport& report) {
  const FileLock lock(file);
  if (lock.held()) removeStrayTemporaries(file);
  try {
    // Another copy of the game may have stored more since this one loaded: never lower it.
    table = merged(std::move(table), fromText(readStoredFile(file), file));
  } catch (const XmlError& err) {
    settleUnread(file, err, report);
  }
  writeStored(file, toText(table), report);
  return table;
}

void LevelScores::RecordLevel(int level, int points, int stars) {
  lastStars_ = stars;
  records_ = merged(std::move(records_), Table{{level, {points, stars}}});
  std::string file;
  // Without a data folder there is nothing to queue: that is said at once.
  if (auto why = saveOrTellWhy(engine_, [this, &file] { file = path(); })) {
    saveError_ = std::move(why);
    return;
  }
  // Filled off the main thread with what was written, read back on it once the save is told.
  auto table = std::make_shared<Table>(records_);
  saveInTurn(
      engine_, file,
      [file, table](SaveReport& report) { *table = store(file, std::move(*table), report); },
      [this, table](const std::optional<std::string>& why) {
        // What another copy of the game stored is kept with what this one holds.
        if (!why) records_ = merged(std::move(records_), *table);
        saveError_ = why;
      });
}

}  // namespace game
