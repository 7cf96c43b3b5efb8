/*
 * Finds the best kept replay of the level being played and, when it still fits the level's files,
 * sets up the objects that show it during a run. The run is loaded once and shared as const
 * between the beam and the readout. Both also get the same start time, so the beam and the points
 * are read off one clock.
 */
#include "game/replay/ghost_run.h"

#include <exception>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/render/line_renderer.h"
#include "game/overlay/gui_score_target.h"
#include "game/play/rotate_cannon.h"
#include "game/replay/ghost_beam.h"
#include "game/replay/ghost_readout.h"
#include "game/replay/level_fingerprint.h"
#include "game/replay/replay_director.h"
#include "game/replay/replay_shelf.h"

namespace game {

std::optional<GhostRun> GhostRun::load(engine::Engine& engine, const std::string& level) {
  const auto& data = engine.platform().persistentDataPath;
  const ReplayDirector* director = ReplayDirector::find(engine);
  // An active replay has pointed persistentDataPath at its temporary folder, so the player's runs
  // are not to be found there.
  if (data.empty() || !director || director->active() || !levelLike(level)) return std::nullopt;
  try {
    const auto best = ReplayShelf::bestOf(ReplayShelf::list(ReplayShelf::folderIn(data), level));
    if (!best) return std::nullopt;
    ReplayData replay = ReplayData::readFile(best->file);
    const ReplayCheck& check = director->check();
    // Against other files its points and beam belong to another level.
    if (replay.ghost.empty() ||
        replay.levelHash != levelFingerprint(check.levelFile(level), check.scenesDir))
      return std::nullopt;
    // Only the track and the result are kept; the replay's frames and input go when this returns.
    return GhostRun{std::move(replay.ghost), replay.result};
  } catch (const std::exception& err) {
    // A level file that cannot be read ends here too, since levelFingerprint throws for it; the
    // level then starts without a ghost.
    engine.log().write("Ghost: " + level + " has none: " + err.what());
    return std::nullopt;
  }
}

void GhostRun::attach(RotateCannon& cannon) {
  engine::Engine& engine = cannon.engine();
  std::optional<GhostRun> run = load(engine, engine.sceneName());
  if (!run) return;
  const auto ghost = std::make_shared<const GhostRun>(*std::move(run));
  // The frame the level starts in has already run its time.
  const float startedAt = engine.time().time - engine.time().deltaTime;

  engine::Object& beamObject = engine.createObject("GhostBeam");
  auto& beam = beamObject.addComponent<GhostBeam>();
  beam.ghost = ghost;
  beam.startedAt = startedAt;
  auto& line = beamObject.addComponent<engine::LineRenderer>();
  line.order = GhostBeam::kOrder;
  line.width = 0;  // draws nothing until it shows
  beam.line = &line;
  engine.finishCreation(beamObject);

  engine::Object* display = engine.findByName("ScoreDisplay");
  auto* target = display ? display->getComponent<GuiScoreTarget>() : nullptr;
  // Without a target line to sit under, only the readout is left out: the beam object is already
  // finished and stays.
  if (!target) return;
  engine::Object& readoutObject = engine.createObject("GhostReadout");
  auto& readout = readoutObject.addComponent<GhostReadout>();
  readout.ghost = ghost;
  readout.startedAt = startedAt;
  readout.target = engine::Ref<GuiScoreTarget>(display);
  readout.back = target->TargetStyleZ0;
  readout.front = target->TargetStyleZ1;
  readout.back.shrinkToFit = readout.front.shrinkToFit = true;
  engine.finishCreation(readoutObject);
}

}  // namespace game
