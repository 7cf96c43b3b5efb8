/*
 * Replays a recorded beam on a line renderer, placing it by the time elapsed since startedAt; zero
 * width means hidden.
 */
#include "game/replay/ghost_beam.h"

#include "engine/core/engine.h"
#include "engine/render/line_renderer.h"
#include "game/access/level_pace.h"
#include "game/replay/ghost_run.h"

namespace game {
namespace {

// Pale and see-through: a memory of a beam, not one that catches.
constexpr engine::Color kFrom{0.85f, 0.97f, 1.0f, 0.32f};
constexpr engine::Color kTo{1.0f, 1.0f, 1.0f, 0.18f};

}  // namespace

bool GhostBeam::showing() const { return line && line->width > 0; }

void GhostBeam::update() {
  if (!line) return;
  // The option is read on every update, so switching it off hides the beam at the next one. With
  // startedAt 12, time 14.5 asks the track for 2.5.
  const auto now = ghost && playOptionsOf(engine()).ghostBeam
                       ? ghost->track.beamAt(engine().time().time - startedAt)
                       : std::nullopt;
  if (!now) {
    // showing() tests this width; the old end points can stay.
    line->width = 0;
    return;
  }
  line->setPosition(0, {now->fromX, now->fromY, 0});
  line->setPosition(1, {now->toX, now->toY, 0});
  line->width = kWidth;
  line->color = kFrom;
  line->endColor = kTo;
}

}  // namespace game
