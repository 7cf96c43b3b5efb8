#pragma once

#include <string>

#include "engine/core/math.h"

namespace engine {
class Engine;
class Object;
}  // namespace engine

namespace game::captions {

/// What the level's meaningful sounds say in words, in the player's language, for the
/// CaptionBoard. The places that play the sounds call these; each does nothing while the
/// player's captions are off (or the engine has no board). Positions are in the world.

/// The sound mark every caption starts with: a note, which the game's font has.
inline constexpr const char* kMark = "\u266A ";

/// A caught block paid `different` points (seconds when `seconds`; a sour blob's points are
/// negative) as it reached `muzzle`.
void payout(engine::Engine& engine, int different, bool seconds, const engine::Vec3& muzzle);
/// The clock moved by `different` to `total`: a gain is a payout at `muzzle`, and each of the
/// last five seconds says near the clock how many are left.
void clock(engine::Engine& engine, int total, int different, const engine::Vec3& muzzle);
/// The beam met nothing; `beamEnd` is where it ended.
void miss(engine::Engine& engine, const engine::Vec3& beamEnd);
/// A bomb's fuse: `seconds` whole seconds before it bursts, by the beam's hold when `held`,
/// else by a timer bomb's own countdown. Shown from three seconds on; the number changes in
/// place.
void fuse(engine::Engine& engine, const engine::Object& bomb, int seconds, bool held);
/// A bomb burst; takes the place of its fuses' captions.
void burst(engine::Engine& engine, const engine::Object& bomb);
/// The score has just reached the level's target.
void targetReached(engine::Engine& engine);
/// The level is over and `panel` (the win or the loss panel) shows: won, time up or lost.
void result(engine::Engine& engine, const engine::Object& panel, bool won, bool timeUp);
/// Star `number` of the win panel `panel` has just landed with its chime.
void star(engine::Engine& engine, const engine::Object& panel, int number);

/// A locked level's button was pressed: `button`, a widget button of the panel menu.
void locked(engine::Engine& engine, const engine::Object& button);
/// The same for the button of the immediate-mode GUI being pressed in this pass: where its
/// highlight is, or else where the pointer let go.
void lockedHere(engine::Engine& engine);

/// The screen rectangle the widgets of `panel` (its children, not its own backdrop) cover.
[[nodiscard]] engine::Rect panelBox(engine::Engine& engine, const engine::Object& panel);

}  // namespace game::captions
