#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/module.h"
#include "game/stats/play_totals.h"

namespace engine {
class Engine;
class Object;
}  // namespace engine

namespace game {

class Cube;
struct SaveReport;

/// The player's totals (see PlayTotals), counted from the levels as they are played and stored
/// as "stats.json" at each level's end. A service of the engine, with no hooks, that the game's
/// setup adds (see addGameServices); the level's parts tell it what happened through the
/// static note* functions, which do nothing on an engine without one.
///
/// Nothing is counted while a replay plays: the replay's player calls SetReplayPlaying(true)
/// before the level starts and SetReplayPlaying(false) when it is done.
///
/// Copies of the game saving at once take turns under the file's lock. A save adds what this
/// copy counted since its last save to the stored file's counters, so another copy's counts
/// are kept with this one's; what is written is never lower than what this copy last read or
/// wrote (a damaged file kept aside loses nothing this copy knew).
class PlayStats final : public engine::Module {
 public:
  explicit PlayStats(engine::Engine& engine);
  PlayStats(const PlayStats&) = delete;
  PlayStats& operator=(const PlayStats&) = delete;
  ~PlayStats() override;

  /// The engine's totals, or none when the engine has no such service (a test's bare engine).
  [[nodiscard]] static PlayStats* find(engine::Engine& engine);
  /// The same; throws std::runtime_error when there is none.
  [[nodiscard]] static PlayStats& of(engine::Engine& engine);

  // What a level's parts tell, each a no-op without the service or while a replay plays.
  /// A level starts: its counting begins.
  static void noteLevelStart(engine::Engine& engine);
  /// The beam pulled `block` in (a bomb's catch is counted when it bursts).
  static void noteCatch(engine::Engine& engine, const engine::Object& block, const Cube& cube);
  /// An explosive block burst; a block counts once however often it is told.
  static void noteBurst(engine::Engine& engine, const engine::Object& block);
  /// `realSeconds` of play went by (not paused).
  static void notePlay(engine::Engine& engine, float realSeconds);
  /// The level's clock ran out or its candy is gone (Score::OnTimeZero): a win counts once,
  /// however often the end is told, and the level's counts are stored.
  static void noteLevelEnd(engine::Engine& engine, bool won);
  /// The level's scene is going: what it counted and has not stored yet is stored.
  static void noteLevelLeft(engine::Engine& engine);

  /// While set, nothing is counted (a replay is playing).
  void SetReplayPlaying(bool playing) { replayPlaying_ = playing; }
  [[nodiscard]] bool ReplayPlaying() const { return replayPlaying_; }

  /// Reads the file into memory, once the saves this run queued are done. A missing file counts
  /// nothing; a damaged one is logged in one line naming the place of the fault and kept aside
  /// at the next save, which counts on from what this copy holds.
  void Load();
  /// Every total: the file's as last read or written, and all this copy counted since.
  [[nodiscard]] PlayTotals Totals() const;
  /// What the level being played has counted so far (all zero outside a level).
  [[nodiscard]] const PlayTotals& LevelTally() const { return level_; }
  /// Why the last save failed; none once a save has succeeded since.
  [[nodiscard]] const std::optional<std::string>& SaveError() const { return saveError_; }

  /// The engine's saved-data folder + "/stats.json"; throws when there is none.
  [[nodiscard]] std::string path() const;

  /// The durable save, off the main thread: the stored file's totals plus `added`, each counter
  /// at least `floor`'s; returns what was written.
  static PlayTotals store(const std::string& file, const PlayTotals& added, const PlayTotals& floor,
                          SaveReport& report);

 private:
  void save();
  [[nodiscard]] bool counting() const { return inLevel_ && !replayPlaying_; }

  engine::Engine& engine_;
  PlayTotals known_;    ///< the file's totals as last read or written
  PlayTotals unsaved_;  ///< counted since and not yet written (a failed save puts its part back)
  PlayTotals level_;    ///< the level being played
  double unsavedSeconds_ = 0;  ///< play time not yet a whole second
  bool inLevel_ = false;
  bool replayPlaying_ = false;
  std::vector<engine::ObjectId> burst_;  ///< the level's blocks that burst
  std::optional<std::string> saveError_;
};

}  // namespace game
