/*
 * Keeps each player-made level as a scene file in the data folder's "levels", beside an index that
 * holds the published marks and the next free number. Saving, importing, removing and publishing
 * go through changeFolder, which takes the folder's lock, reads the index, raises its next number
 * past ids already used, runs the caller's change and writes the index last. Text from save and
 * importFile passes the scene check before keep stores it. Listing and reading take no lock and
 * change nothing, while play and testPlay hand over to CustomPlay.
 */
#include "game/custom/custom_levels.h"

#include <algorithm>
#include <cstdio>
#include <system_error>

#include "engine/base/atomic_file.h"
#include "engine/base/regular_file.h"
#include "engine/base/stored_entry.h"
#include "engine/base/text_escape.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/custom/custom_index.h"
#include "game/custom/custom_play.h"
#include "game/custom/custom_records.h"
#include "game/custom/level_file_check.h"
#include "game/progress/file_lock.h"
#include "game/progress/keep_aside.h"
#include "game/progress/progress_save.h"
#include "game/progress/stored_file.h"
#include "game/progress/xml_helper.h"

namespace game {
namespace {

namespace fs = std::filesystem;

std::string shown(const fs::path& p) { return engine::escaped(p.string(), engine::kMessageLength); }

std::string idFor(int number) {
  // Room for "my-9999" and its closing zero, 8 bytes. A number above 9999 would print five digits
  // and fail validId, so keep compares with kMostNumber before it asks for an id.
  char id[16];
  std::snprintf(id, sizeof id, "my-%04d", number);
  return id;
}

// Needs an id that validId has accepted, as stoi throws where no digits follow "my-". It reads in
// base ten despite the leading zeros, so "my-0042" gives 42.
int numberOf(std::string_view id) { return std::stoi(std::string(id.substr(3))); }

void requireId(std::string_view id) {
  // The id becomes part of a file name, so this comes before a path is built from it: only "my-"
  // and four digits pass, which leaves no room for a separator or a dot.
  if (!CustomLevels::validId(id))
    throw CustomLevelError("level " + engine::quote(id) +
                           ": not a custom level's id (my-0001 to my-" +
                           std::to_string(CustomLevels::kMostNumber) + ")");
}

fs::path levelFile(const fs::path& dataDir, std::string_view id) {
  requireId(id);
  return CustomLevels::folderIn(dataDir) / (std::string(id) + ".json");
}

fs::path indexFile(const fs::path& folder) { return folder / "index.json"; }

/// The ids of the level files in `folder` (files named as the game names them; links and
/// anything else left alone).
std::vector<std::string> idsIn(const fs::path& folder) {
  std::vector<std::string> ids;
  std::error_code ec;
  // With an error code given, a folder that is missing or cannot be opened yields the end
  // iterator, and the result is an empty list.
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    const fs::path& p = entry.path();
    if (p.extension() != ".json" || !CustomLevels::validId(p.stem().string())) continue;
    // symlink_status looks at the entry itself, so a link named "my-0001.json" counts as a link
    // even when it points to a regular file.
    if (fs::symlink_status(p, ec).type() != fs::file_type::regular) continue;
    ids.push_back(p.stem().string());
  }
  // Directory order is unspecified. The ids all have the same width, so sorting them as text also
  // sorts them by number.
  std::sort(ids.begin(), ids.end());
  return ids;
}

/// The index as stored; a missing or damaged one reads as empty (the save that follows keeps a
/// damaged one aside).
CustomIndex readIndex(const fs::path& folder, bool* damaged = nullptr) {
  const std::string file = indexFile(folder).string();
  try {
    return CustomIndex::fromText(readStoredFile(file), file);
  } catch (const XmlError& err) {
    if (damaged) *damaged = err.kind() == XmlError::Kind::Damaged;
    // An index that is there but cannot be read must not pass for an empty one: changeFolder would
    // then write that empty index over it and lose the published marks.
    if (err.kind() == XmlError::Kind::Unreadable) throw CustomLevelError(err.what());
    return {};
  }
}

/// Changes the folder under its lock: `change` gets the index as stored (never lowering its
/// next number below what the files and the records have taken) and may write level files;
/// the index is written after it.
template <class Change>
void changeFolder(const fs::path& dataDir, Change&& change) {
  const fs::path folder = CustomLevels::folderIn(dataDir);
  std::error_code ec;
  // Made before the lock is taken, because the lock's own file lies in this folder. A folder that
  // already exists is no error.
  fs::create_directories(folder, ec);
  if (ec) throw CustomLevelError(shown(folder) + ": cannot make the folder: " + ec.message());
  try {
    const FileLock lock((folder / "levels").string());
    const std::string index = indexFile(folder).string();
    // Only with the lock held: without it, a temporary found here could belong to a write still
    // under way in another process.
    if (lock.held()) removeStrayTemporaries(index);
    bool damaged = false;
    CustomIndex stored = readIndex(folder, &damaged);
    if (damaged) {
      const std::string kept = keepAside(index);
      if (engine::Engine* e = engine::Engine::current())
        e->log().write(index + ": damaged; kept the damaged file as " + kept);
    }
    // An id is never given twice, whatever became of the index.
    for (const std::string& id : idsIn(folder))
      stored.next = std::max(stored.next, numberOf(id) + 1);
    // Removing a level leaves its records. With my-0005 gone but its result kept, next becomes at
    // least 6, so a new level does not inherit that result.
    for (const auto& [id, r] : CustomRecords::readIn(dataDir))
      stored.next = std::max(stored.next, numberOf(id) + 1);
    // If the change throws, the index is not written. A new level file whose index write fails is
    // still found by idsIn next time: it lists as a draft and its number counts as taken.
    change(stored, folder);
    replaceStoredFile(index, stored.toText());
  } catch (const XmlError& err) {
    throw CustomLevelError(err.what());
  } catch (const CustomLevelError&) {
    // Passed on unchanged. CustomLevelError is itself a runtime_error, so without this handler the
    // one below would catch it and build it anew.
    throw;
  } catch (const std::runtime_error& err) {  // the lock
    throw CustomLevelError(err.what());
  }
}

std::string dataDirOf(engine::Engine& engine) {
  const std::string& folder = engine.platform().persistentDataPath;
  if (folder.empty())
    throw CustomLevelError(
        "levels: no folder for saved data is set, so custom levels are not kept");
  return folder;
}

/// Keeps checked scene text under `id` (empty: a new one); returns the id.
std::string keep(const fs::path& dataDir, std::string id, const std::string& sceneText,
                 bool published) {
  if (!id.empty()) requireId(id);
  // A new number is picked inside the change, from the index as read under the lock, and the
  // capture by reference carries it out to the return.
  changeFolder(dataDir, [&](CustomIndex& index, const fs::path& folder) {
    if (id.empty()) {
      // Saving my-9999 leaves next at 10000, so the following new level is refused even where
      // removed levels have left gaps.
      if (index.next > CustomLevels::kMostNumber)
        throw CustomLevelError(shown(folder) + ": every level id is taken");
      id = idFor(index.next);
    }
    // Matters when a given id lies ahead of the counter: with next at 10, saving my-0050 moves it
    // to 51, while saving my-0003 leaves it at 10.
    index.next = std::max(index.next, numberOf(id) + 1);
    replaceStoredFile((folder / (id + ".json")).string(), sceneText);
    CustomIndex::Entry& entry = index.levels[id];
    // Saving as a draft clears the win counts along with the mark. Counts are written by
    // setPublished, not here.
    if (!published) entry = {};
    entry.published = published;
  });
  return id;
}

}  // namespace

bool CustomLevels::validId(std::string_view id) {
  // The length is tested first, so the offsets of 3 stay within the text. "my-12" fails on length,
  // "my-00a1" on its digits and "my-0000" on the last test, as numbers start at 1.
  return id.size() == 7 && id.rfind("my-", 0) == 0 &&
         std::all_of(id.begin() + 3, id.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
         id.substr(3) != "0000";
}

fs::path CustomLevels::folderIn(const fs::path& dataDir) { return dataDir / "levels"; }

std::vector<CustomLevel> CustomLevels::list(const fs::path& dataDir) {
  finishSaves();  // a result just recorded is on disk before it is listed
  const fs::path folder = folderIn(dataDir);
  CustomIndex index;
  try {
    // Called without the flag, so a damaged index just reads as empty here; moving it aside is
    // left to the next change of the folder.
    index = readIndex(folder);
  } catch (const CustomLevelError&) {
    // an index that cannot be read just now: every level shows as a draft
  }
  const CustomRecords::Book records = CustomRecords::readIn(dataDir);
  std::vector<CustomLevel> out;
  // The files decide what is listed: an index entry or a record without its file gives no row, and
  // a file without an index entry shows as a draft.
  for (const std::string& id : idsIn(folder)) {
    CustomLevel level;
    level.id = id;
    level.file = folder / (id + ".json");
    // Each file has its own try, so one that fails costs its own row and not the whole list.
    try {
      const std::string label = level.file.string();
      const LevelFileShape shape = LevelFileCheck::shape(
          engine::readStoredBytes(label, LevelFileCheck::kMostFileBytes, "a level file"), label);
      level.title = shape.title;
      level.world = shape.world;
    } catch (const std::exception&) {
      continue;  // damaged: left out, and left as it is
    }
    if (const auto it = index.levels.find(id); it != index.levels.end())
      level.published = it->second.published;
    // Without a record best stays unset, which tells a level never played from one whose best is
    // 0.
    if (const auto it = records.find(id); it != records.end()) {
      level.best = it->second.best;
      level.stars = it->second.stars;
    }
    out.push_back(std::move(level));
  }
  return out;
}

std::string CustomLevels::save(engine::Engine& engine, const std::string& id,
                               const std::string& sceneText, bool published) {
  const std::string label = id.empty() ? std::string("the new level") : id + ".json";
  if (!id.empty()) requireId(id);
  // Throws before keep is reached, so a refused text leaves the stored level and the index as they
  // were.
  CustomPlay::of(engine).check().check(sceneText, label);
  return keep(dataDirOf(engine), id, sceneText, published);
}

std::string CustomLevels::read(const fs::path& dataDir, const std::string& id) {
  const fs::path file = levelFile(dataDir, id);
  try {
    return engine::readStoredBytes(file.string(), LevelFileCheck::kMostFileBytes, "a level file");
  } catch (const engine::FileReadError& err) {
    if (err.kind() == engine::FileReadError::Kind::missing)
      throw CustomLevelError(shown(file) + ": no such custom level");
    throw CustomLevelError(engine::escaped(err.what(), engine::kMessageLength));
  }
}

void CustomLevels::remove(const fs::path& dataDir, const std::string& id) {
  const fs::path file = levelFile(dataDir, id);
  changeFolder(dataDir, [&](CustomIndex& index, const fs::path&) {
    std::error_code ec;
    // Only the game's own file goes; whatever else stands there (a link, a folder) stays.
    if (fs::symlink_status(file, ec).type() == fs::file_type::regular) fs::remove(file, ec);
    if (ec) throw CustomLevelError(shown(file) + ": cannot remove: " + ec.message());
    // A failed removal has thrown by now and the index is not written, so the entry stays with its
    // file. The records are left as they are.
    index.levels.erase(id);
  });
}

// Stores under a new id each time, so importing the same file twice gives two levels.
std::string CustomLevels::importFile(engine::Engine& engine, const fs::path& file) {
  const std::string label = file.string();
  std::error_code ec;
  // Looks at the path itself and not at a link's target, so that a link can be told apart and
  // refused before anything is read.
  const auto type = fs::symlink_status(file, ec).type();
  if (type == fs::file_type::not_found || type == fs::file_type::none)
    throw CustomLevelError(shown(file) + ": no such file");
  if (type == fs::file_type::symlink)
    throw CustomLevelError(shown(file) + ": a symbolic link; import takes the level file itself");
  if (type != fs::file_type::regular) throw CustomLevelError(shown(file) + ": not a file");
  std::string text;
  try {
    text = engine::readStoredBytes(label, LevelFileCheck::kMostFileBytes, "a level file");
  } catch (const engine::FileReadError& err) {
    // The shift by 10 divides by 1024, so a limit of 1048576 bytes would be told as 1024 KB.
    if (err.kind() == engine::FileReadError::Kind::tooLarge)
      throw CustomLevelError(shown(file) + ": larger than the " +
                             std::to_string(LevelFileCheck::kMostFileBytes >> 10) +
                             " KB a level file may have");
    throw CustomLevelError(engine::escaped(err.what(), engine::kMessageLength));
  }
  CustomPlay::of(engine).check().check(text, label);
  // A level from elsewhere is a draft here until it passes the publish check on this game.
  return keep(dataDirOf(engine), "", text, false);
}

void CustomLevels::exportTo(const fs::path& dataDir, const std::string& id, const fs::path& out) {
  // The stored text goes out unchanged. shape is called only for what it throws, and before the
  // target is opened, so a refused level does not touch an existing file there.
  const std::string text = read(dataDir, id);
  (void)LevelFileCheck::shape(text, levelFile(dataDir, id).string());  // only a level goes out
  try {
    engine::writeRegularFile(out, text);
  } catch (const engine::FileWriteError& err) {
    throw CustomLevelError(engine::escaped(err.what(), engine::kMessageLength));
  }
}

bool CustomLevels::offerExport(engine::Engine& engine, const std::string& id) {
  const auto& offer = engine.platform().offerFile;
  // False means only that the platform cannot hand files over. A level refused with a
  // CustomLevelError is logged, and the answer is still true.
  if (!offer) return false;
  try {
    const fs::path data = dataDirOf(engine);
    const std::string text = read(data, id);
    (void)LevelFileCheck::shape(text, levelFile(data, id).string());  // only a level goes out
    offer("candybeam-" + id + ".json", text);
  } catch (const CustomLevelError& err) {
    engine.log().write(err.what());
  }
  return true;
}

bool CustomLevels::askImport(
    engine::Engine& engine,
    std::function<void(const std::string& id, const std::string& why)> done) {
  const auto& choose = engine.platform().chooseFile;
  if (!choose) return false;
  // The choice may come after this function has returned: done is therefore moved into the
  // callback, and the engine, held by reference, must outlive it.
  choose([&engine, done = std::move(done)](const std::string& path) {
    std::string id, why;
    try {
      id = importFile(engine, path);
      // Told only once importFile has stored the level; a refused import skips this and leaves id
      // empty.
      if (const auto& told = engine.platform().savedDataChanged) told();
    } catch (const CustomLevelError& err) {
      why = err.what();
      engine.log().write(why);
    }
    if (done) done(id, why);
  });
  return true;
}

bool CustomLevels::play(engine::Engine& engine, const std::string& id) {
  try {
    CustomPlay::of(engine).open(id);
    return true;
  } catch (const std::exception& err) {
    // Catches every standard exception, as loading a scene may fail with more than a
    // CustomLevelError. The caller sees false and the reason goes to the log.
    engine.log().write(err.what());
    return false;
  }
}

bool CustomLevels::testPlay(engine::Engine& engine, const std::string& sceneText,
                            const std::string& back) {
  try {
    CustomPlay::of(engine).openTest(sceneText, back);
    return true;
  } catch (const std::exception& err) {
    engine.log().write(err.what());
    return false;
  }
}

void CustomLevels::setPublished(const fs::path& dataDir, const std::string& id, bool published,
                                int botWins, int humanWins) {
  const fs::path file = levelFile(dataDir, id);
  changeFolder(dataDir, [&](CustomIndex& index, const fs::path&) {
    std::error_code ec;
    // Checked under the lock, so a level removed in the meantime does not come back as an index
    // entry without a file.
    if (fs::symlink_status(file, ec).type() != fs::file_type::regular)
      throw CustomLevelError(shown(file) + ": no such custom level");
    CustomIndex::Entry& entry = index.levels[id];
    // Reset first, so that going back to a draft also sets both counts to 0.
    entry = {};
    entry.published = published;
    if (published) {
      // The index reader takes botWins from 0 to 20 and calls anything else damaged, so 25 is
      // stored as 20 and -1 as 0.
      entry.botWins = std::clamp(botWins, 0, 20);
      entry.humanWins = std::clamp(humanWins, 0, 1000);
    }
  });
}

}  // namespace game
