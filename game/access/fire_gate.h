#pragma once

#include <optional>
#include <vector>

namespace engine {
class Engine;
}

namespace game {

struct PlayOptions;

/// Decides when the player fires, in play, for the options that change it: a cool-down after
/// each press that counts, fire on release, and switch play. The cannon asks it once a frame
/// of play while takesOver() holds; otherwise the cannon reads its keys as it always has.
///
/// The inputs that fire are the cannon's own: Space, "Fire1" (the mouse's left button too),
/// "Submit" (on its release, as ever) and a finger on a touch screen. With fire on release
/// a shot starts when the key, button or finger that went down is let go; a held Space fires
/// once per release. Without it a held Space fires again each time the cannon is ready, as
/// ever, unless switch play is on (one press, one shot). A press (or, on release, a release)
/// inside coolDownMs of the last one that counted is ignored, measured in real time, so a
/// slower game does not stretch it. With a switch, presses count anywhere on the screen, and
/// while the level is paused the switch is the pause screen's, not the cannon's: nothing
/// fires, nor does the release of a press that began there, nor with one switch the release
/// of a press held for SwitchKeys::kLongHoldSeconds (that hold opens the pause screen).
class FireGate {
 public:
  /// Whether `options` change how the player fires.
  [[nodiscard]] static bool takesOver(const PlayOptions& options);
  /// Call once a frame of play: whether the player fired in this frame.
  [[nodiscard]] bool fired(engine::Engine& engine);

 private:
  /// This frame's moments to fire: `down` without fire on release, `up` with it.
  struct Moments {
    bool down = false, up = false, held = false;
    bool spaceDown = false;
  };
  [[nodiscard]] Moments cannonInputs(engine::Engine& engine, bool onSwitch);
  /// Whether a press at `now` counts, and if so the cool-down starts again from it.
  bool counts(double now, int coolDownMs);

  std::optional<double> lastCounted_;
  bool spaceHeld_ = false;     // Space was held last frame of play
  bool spaceCounted_ = false;  // the Space held now went down in a press that counted
  std::vector<int> fingers_;   // fingers down on the field, waiting to be lifted
  bool held_ = false;          // some input that fires was held last frame
  double holdStart_ = 0;       // when that hold began (real time)
  bool holdInPlay_ = false;    // it began with the level in play, not paused
};

}  // namespace game
