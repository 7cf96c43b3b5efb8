/*
 * Keeps the best points and stars of each custom level in memory and in "levels/records.json".
 * Results are joined through merged, which never lowers a figure, so memory, the file and another
 * running copy can be combined in any order. Load merges the file into book_; Record merges a run
 * into book_, then queues a write that reads the file again under its lock and merges once more
 * before storing.
 */
#include "game/custom/custom_records.h"

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "engine/base/text_escape.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/custom/custom_levels.h"
#include "game/progress/file_lock.h"
#include "game/progress/json_record.h"
#include "game/progress/progress_save.h"
#include "game/progress/stored_file.h"
#include "game/progress/xml_helper.h"

namespace game {
using nlohmann::json;

// Added on first use and owned by the engine from then on, so later calls get the same book.
CustomRecords& CustomRecords::of(engine::Engine& engine) {
  if (auto* records = engine.module<CustomRecords>()) return *records;
  return engine.addModule(std::make_unique<CustomRecords>(engine));
}

std::filesystem::path CustomRecords::fileIn(const std::filesystem::path& dataDir) {
  return CustomLevels::folderIn(dataDir) / "records.json";
}

std::optional<CustomResult> CustomRecords::Of(const std::string& id) const {
  const auto it = book_.find(id);
  if (it == book_.end()) return std::nullopt;
  return it->second;
}

std::string CustomRecords::toText(const Book& book) {
  // The ordered kind keeps version ahead of levels, and Book's order fixes the order of the ids,
  // so equal books give equal text.
  nlohmann::ordered_json levels = nlohmann::ordered_json::object();
  for (const auto& [id, r] : book) levels[id] = {{"best", r.best}, {"stars", r.stars}};
  const nlohmann::ordered_json doc = {{"version", kVersion}, {"levels", levels}};
  return doc.dump(2) + '\n';
}

CustomRecords::Book CustomRecords::fromText(std::string_view bytes, std::string_view label) {
  try {
    const json doc = parseJsonRecord(bytes, label, kVersion);
    Book book;
    const auto levels = doc.find("levels");
    // damagedRecord does not return, which the lines below rely on when they use levels.
    if (levels == doc.end()) damagedRecord(label, "levels is missing");
    if (!levels->is_object())
      damagedRecord(label, "levels is " + described(*levels) + ", expected an object");
    for (const auto& [id, entry] : levels->items()) {
      if (!CustomLevels::validId(id))
        damagedRecord(label, "levels: \"" + engine::escaped(id) + "\" is not a level id (my-NNNN)");
      const std::string place = "levels." + id;
      if (!entry.is_object())
        damagedRecord(label, place + " is " + described(entry) + ", expected an object");
      CustomResult r;
      r.best = wholeField(entry, "best", label, place, -1000000, 1000000);
      // One value out of range refuses the whole file, not just its level: 4 stars anywhere makes
      // it damaged. best may be negative.
      r.stars = wholeField(entry, "stars", label, place, 0, 3);
      book[id] = r;
    }
    return book;
  } catch (const json::exception& err) {
    // Turns the JSON library's own exceptions into the damaged-record error, so callers have one
    // kind to handle.
    damagedRecord(label, "cannot be read: " + engine::escaped(err.what(), 120));
  }
}

CustomRecords::Book CustomRecords::merged(Book a, const Book& b) {
  for (const auto& [id, r] : b) {
    const auto [it, fresh] = a.try_emplace(id, r);
    if (fresh) continue;
    // The two figures rise separately: 300 points with 3 stars and 500 points with 1 star merge
    // into 500 and 3, though no single run had both.
    it->second.best = std::max(it->second.best, r.best);
    it->second.stars = std::max(it->second.stars, r.stars);
  }
  return a;
}

CustomRecords::Book CustomRecords::readIn(const std::filesystem::path& dataDir) {
  const std::string file = fileIn(dataDir).string();
  try {
    return fromText(readStoredFile(file), file);
  } catch (const XmlError&) {
    // Any failure to read counts as no records, so a listing still works without them.
    return {};
  }
}

void CustomRecords::Load() {
  // Writes still queued are finished first, so that the file read below already holds them.
  finishSaves(engine_);
  engine::guarded(engine_.log(), engine::GuardLog::Message, [this] {
    const std::string& folder = engine_.platform().persistentDataPath;
    if (folder.empty()) return;
    const std::string file = fileIn(folder).string();
    try {
      // The file is parsed in full before book_ is assigned, so a damaged one leaves the results
      // in memory as they were.
      book_ = merged(fromText(readStoredFile(file), file), book_);
    } catch (const XmlError& err) {
      // No file yet is the normal state before the first result and is not logged; other errors go
      // on to guarded.
      if (err.kind() == XmlError::Kind::Missing) return;
      throw;
    }
  });
}

void CustomRecords::Record(const std::string& id, int points, int stars) {
  Book run;
  run[id] = {points, stars};
  // Done before any saving, so Of gives the new best even when the disk refuses it.
  book_ = merged(std::move(book_), run);
  std::string file;
  if (auto why = saveOrTellWhy(engine_, [this, &file] {
        const std::string& folder = engine_.platform().persistentDataPath;
        if (folder.empty())
          throw std::runtime_error(
              "records.json: no folder for saved data is set, so custom levels' results are "
              "not kept");
        std::error_code ec;
        std::filesystem::create_directories(CustomLevels::folderIn(folder), ec);
        file = fileIn(folder).string();
      })) {
    saveError_ = std::move(why);
    return;
  }
  // The write works on a copy, not on book_, and both callbacks share that copy, so the second
  // sees what the first merged in from the file.
  auto book = std::make_shared<Book>(book_);
  saveInTurn(
      engine_, file,
      [file, book](SaveReport& report) {
        const FileLock lock(file);
        if (lock.held()) removeStrayTemporaries(file);
        try {
          // Another copy of the game may have stored more since: never lower it.
          *book = merged(std::move(*book), fromText(readStoredFile(file), file));
        } catch (const XmlError& err) {
          settleUnread(file, err, report);
        }
        writeStored(file, toText(*book), report);
      },
      [this, book](const std::optional<std::string>& why) {
        // Merged and not assigned, because another Record may have raised book_ while this write
        // waited its turn. An empty why also clears an earlier error.
        if (!why) book_ = merged(std::move(book_), *book);
        saveError_ = why;
      });
}

}  // namespace game
