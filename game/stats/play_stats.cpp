/*
 * Counts what happens in a level into two tallies, the level's own and the one still to be stored,
 * and merges the second into stats.json when the level ends or is left. noteLevelStart has to come
 * first: it opens the counting that the other note functions check. Closing the level starts a
 * save, which takes unsaved_ out at once; store adds it to the file's counters, and the callback
 * then either raises known_ to what was written or puts the part back into unsaved_.
 */
#include "game/stats/play_stats.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "game/play/cube.h"
#include "game/progress/file_lock.h"
#include "game/progress/progress_save.h"
#include "game/progress/stored_file.h"
#include "game/progress/xml_helper.h"

namespace game {
namespace {

/// The counter a catch of `cube` adds to; none for an explosive block (its burst counts).
std::optional<Counter> caughtCounter(const engine::Object& block, const Cube& cube) {
  // The tag goes before the candy type, so a tagged block counts as a sour whatever its Candy
  // says.
  if (block.compareTag("CandyEnemy")) return Counter::soursCaught;
  switch (cube.Candy) {
    case Cube::CandyType::score:
      return Counter::sweetsCaught;
    case Cube::CandyType::time:
      return Counter::clocksCaught;
    case Cube::CandyType::bonus:
      return Counter::giftsCaught;
    case Cube::CandyType::explosion:
    case Cube::CandyType::autoExplosion:
      break;
  }
  return std::nullopt;
}

}  // namespace

PlayStats::PlayStats(engine::Engine& engine) : engine_(engine) {}

PlayStats::~PlayStats() = default;

PlayStats* PlayStats::find(engine::Engine& engine) { return engine.module<PlayStats>(); }

PlayStats& PlayStats::of(engine::Engine& engine) {
  auto* stats = find(engine);
  if (!stats) throw std::runtime_error("the engine has no statistics module");
  return *stats;
}

std::string PlayStats::path() const {
  const std::string& folder = engine_.platform().persistentDataPath;
  if (folder.empty())
    throw std::runtime_error("stats.json: no folder for saved data is set, so totals are not kept");
  return folder + "/stats.json";
}

PlayTotals PlayStats::Totals() const {
  PlayTotals all = PlayTotals::sum(known_, unsaved_);
  // Whole seconds not stored yet show as they go by.
  all.add(Counter::secondsPlayed, static_cast<int>(unsavedSeconds_));
  return all;
}

void PlayStats::Load() {
  finishSaves(engine_);  // the file as this run last saved it
  engine::guarded(engine_.log(), engine::GuardLog::Message, [this] {
    const std::string file = path();
    try {
      // The higher value wins for each counter: with 10 in the file and 12 in memory, 12 stays.
      known_ = PlayTotals::higher(PlayTotals::fromText(readStoredFile(file), file), known_);
    } catch (const XmlError& err) {
      // With no file known_ stays as it is; other errors go on to guarded.
      if (err.kind() == XmlError::Kind::Missing) return;
      throw;
    }
  });
}

void PlayStats::noteLevelStart(engine::Engine& engine) {
  PlayStats* s = find(engine);
  if (!s) return;
  s->Load();
  s->level_ = {};
  // Ids from the level before would otherwise keep blocks of this one from counting.
  s->burst_.clear();
  s->inLevel_ = true;
}

void PlayStats::noteCatch(engine::Engine& engine, const engine::Object& block, const Cube& cube) {
  PlayStats* s = find(engine);
  if (!s || !s->counting()) return;
  if (const auto c = caughtCounter(block, cube)) {
    s->level_.add(*c, 1);
    s->unsaved_.add(*c, 1);
  }
}

void PlayStats::noteBurst(engine::Engine& engine, const engine::Object& block) {
  PlayStats* s = find(engine);
  if (!s || !s->counting()) return;
  // A timer bomb held by the beam can burst by its countdown and then again by the beam.
  if (std::find(s->burst_.begin(), s->burst_.end(), block.id()) != s->burst_.end()) return;
  s->burst_.push_back(block.id());
  s->level_.add(Counter::bombsBurst, 1);
  s->unsaved_.add(Counter::bombsBurst, 1);
}

void PlayStats::notePlay(engine::Engine& engine, float realSeconds) {
  PlayStats* s = find(engine);
  // The negated comparison also turns NaN away, and an infinite time could not be cast to int.
  if (!s || !s->counting() || !(realSeconds > 0) || !std::isfinite(realSeconds)) return;
  s->unsavedSeconds_ += realSeconds;
  // With 0.75 s kept and 0.5 s new, 1 second is counted and 0.25 stays for the next call, even
  // across levels.
  const int whole = static_cast<int>(s->unsavedSeconds_);
  s->unsavedSeconds_ -= whole;
  s->level_.add(Counter::secondsPlayed, whole);
  s->unsaved_.add(Counter::secondsPlayed, whole);
}

void PlayStats::noteLevelLeft(engine::Engine& engine) {
  PlayStats* s = find(engine);
  if (!s || !s->inLevel_) return;
  s->inLevel_ = false;
  s->save();
}

void PlayStats::noteLevelEnd(engine::Engine& engine, bool won) {
  PlayStats* s = find(engine);
  // The clock's end can be told twice in one tick (time up with the candy gone): once counts.
  if (!s || !s->inLevel_) return;
  // A replay's win is not counted, yet the level is still closed and earlier unsaved counts are
  // stored.
  if (won && !s->replayPlaying_) {
    s->level_.add(Counter::levelsWon, 1);
    s->unsaved_.add(Counter::levelsWon, 1);
  }
  s->inLevel_ = false;
  s->save();
}

PlayTotals PlayStats::store(const std::string& file, const PlayTotals& added,
                            const PlayTotals& floor, SaveReport& report) {
  const FileLock lock(file);
  // Without the lock, a temporary file may belong to another copy that is still writing.
  if (lock.held()) removeStrayTemporaries(file);
  PlayTotals stored;
  try {
    stored = PlayTotals::fromText(readStoredFile(file), file);
  } catch (const XmlError& err) {
    settleUnread(file, err, report);  // a damaged file is kept aside; counting goes on from floor
  }
  // With 10 stored, 3 added and a floor of 15, 15 is written; with 20 stored it is 23.
  const PlayTotals written = PlayTotals::higher(PlayTotals::sum(stored, added), floor);
  writeStored(file, written.toText(), report);
  return written;
}

void PlayStats::save() {
  if (unsaved_.empty()) return;
  std::string file;
  // A missing folder ends the save here, before unsaved_ is touched, so the counts wait for the
  // next one.
  if (auto why = saveOrTellWhy(engine_, [this, &file] { file = path(); })) {
    saveError_ = std::move(why);
    return;
  }
  // What this save carries leaves unsaved_ now; a failure puts it back for the next save.
  const PlayTotals added = unsaved_;
  const PlayTotals floor = PlayTotals::sum(known_, added);
  unsaved_ = {};
  // Shared by both callbacks: the first fills it, the second reads it.
  auto written = std::make_shared<PlayTotals>();
  saveInTurn(
      engine_, file,
      [file, added, floor, written](SaveReport& report) {
        *written = store(file, added, floor, report);
      },
      [this, added, written](const std::optional<std::string>& why) {
        // Added, not assigned, because counting may have gone on meanwhile: 3 put back onto 2 new
        // ones makes 5.
        if (why)
          unsaved_ = PlayTotals::sum(unsaved_, added);
        else
          known_ = PlayTotals::higher(known_, *written);
        saveError_ = why;
      });
}

}  // namespace game
