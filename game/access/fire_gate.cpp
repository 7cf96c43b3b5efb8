#include "game/access/fire_gate.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/input/keys.h"
#include "game/access/switch_keys.h"
#include "game/overlay/gui_pause_button.h"
#include "game/progress/play_options.h"
#include "game/progress/settings.h"

namespace game {

bool FireGate::takesOver(const PlayOptions& options) {
  return options.coolDownMs > 0 || options.fireOnRelease || options.switchMode != SwitchMode::off;
}

bool FireGate::counts(double now, int coolDownMs) {
  if (lastCounted_ && (now - *lastCounted_) * 1000.0 < coolDownMs) return false;
  lastCounted_ = now;
  return true;
}

FireGate::Moments FireGate::cannonInputs(engine::Engine& engine, bool onSwitch) {
  const engine::Input& in = engine.input();
  using Edge = SwitchKeys::Edge;
  Moments m;
  // Fingers: with a switch anywhere, without one only on the field (the level's own buttons
  // let their taps through; a screen over a paused level keeps its own), and only where a
  // touch screen exists.
  bool began = false, lifted = false;
  const engine::PlatformInfo& platform = engine.platform();
  if (onSwitch || platform.android || platform.touchScreen) {
    for (const engine::Touch& t : in.touches()) {
      const auto known = std::find(fingers_.begin(), fingers_.end(), t.fingerId);
      if (t.phase == engine::TouchPhase::Began && (onSwitch || !t.onControl)) {
        began = true;
        if (known == fingers_.end()) fingers_.push_back(t.fingerId);
      } else if ((t.phase == engine::TouchPhase::Ended ||
                  t.phase == engine::TouchPhase::Cancelled) &&
                 known != fingers_.end()) {
        lifted = lifted || t.phase == engine::TouchPhase::Ended;
        fingers_.erase(known);
      }
    }
  }
  // Space by whether it is held, as the cannon has always read it: a key the bots hold down
  // between frames starts a hold as a player's does.
  const bool space = in.getKey(engine::Key::Space);
  const bool spaceDown = space && !spaceHeld_, spaceUp = !space && spaceHeld_;
  spaceHeld_ = space;
  m.spaceDown = spaceDown;
  if (onSwitch) {
    // The switch's keys, read whatever the game's queries are kept from.
    m.down = SwitchKeys::press(in, Edge::down) || spaceDown || began;
    m.up = SwitchKeys::press(in, Edge::up) || spaceUp || lifted;
    m.held = SwitchKeys::press(in, Edge::held) || !fingers_.empty();
    return m;
  }
  // The cannon's keys as it reads them: "Submit" starts a shot when it is let go.
  const bool submitUp = in.getButtonUp("Submit");
  m.down = spaceDown || in.getButtonDown("Fire1") || submitUp || began;
  m.up = spaceUp || in.getButtonUp("Fire1") || submitUp || lifted;
  m.held = space || in.getButton("Fire1") || in.getButton("Submit") || !fingers_.empty();
  return m;
}

bool FireGate::fired(engine::Engine& engine) {
  const PlayOptions& options = Settings::of(engine).Values().play;
  const engine::Input& in = engine.input();
  const bool onSwitch = options.switchMode != SwitchMode::off;
  const bool onRelease = options.fireOnRelease;
  const bool paused = GuiPauseButton::IsPause;
  const double now = engine.time().unscaledTime;

  const Moments m = cannonInputs(engine, onSwitch);
  if (m.down && !held_) {
    holdStart_ = now;
    holdInPlay_ = !paused;
  }
  held_ = m.held;

  if (onSwitch && paused) {
    spaceCounted_ = false;
    return false;
  }
  bool edge = onRelease ? m.up : m.down;
  if (edge && onSwitch && onRelease) {
    const bool longHold =
        options.switchMode == SwitchMode::one && now - holdStart_ >= SwitchKeys::kLongHoldSeconds;
    if (longHold || !holdInPlay_) edge = false;
  }
  const bool spaceHeld = in.getKey(engine::Key::Space);
  if (!edge) {
    // A held Space fires again whenever the cannon is ready, as it always has.
    return !onSwitch && !onRelease && spaceHeld && spaceCounted_;
  }
  const bool counted = counts(now, options.coolDownMs);
  if (!onRelease && m.spaceDown) spaceCounted_ = counted;
  return counted;
}

}  // namespace game
