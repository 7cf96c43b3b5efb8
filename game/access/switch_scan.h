#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/handle.h"
#include "engine/core/module.h"

namespace engine {
class Engine;
}

namespace game {

struct PlayOptions;
class RotateCannon;

/// Switch play in every scene, while the settings' switchMode is "one" or "two". Where buttons
/// are on the screen (both menus and their screens, the pause screen, the win and loss
/// panels) it shows the keys' highlight and moves it over them in reading order, in the
/// immediate-mode GUI (the touch menu, the pause screen and the screens over it) or among the
/// widgets (the panel menu, the outcome panels). With one switch the highlight steps on by
/// itself every scanMs, staying twice as long on a screen's first button; with two, the step
/// switch moves it on. Letting go of the press switch presses the highlighted button (see
/// SwitchKeys for the inputs). A press inside coolDownMs of the last that counted is ignored.
///
/// In a level in play the press switch is the cannon's (see FireGate); with one switch, a
/// hold of SwitchKeys::kLongHoldSeconds opens the pause screen, and with two the step switch
/// pauses as the pause key does. While switch play is on, the game's queries do not see
/// "Submit" (the switch stands for it) nor the pointer's events: a click or a tap is the
/// switch, not a press of what lies under it. A key screen that listens for a key still hears
/// the switch's key (see engine::Input::listenForKey): such a press is the key being bound,
/// and the game refuses its own keys, which ends the listening.
class SwitchScan final : public engine::Module {
 public:
  explicit SwitchScan(engine::Engine& engine) : engine_(engine) {}
  SwitchScan(const SwitchScan&) = delete;
  SwitchScan& operator=(const SwitchScan&) = delete;

  void lateUpdate(float scaledDelta) override;

 private:
  /// Which toolkit's buttons the switch works.
  enum class Kit { none, gui, widgets };

  [[nodiscard]] RotateCannon* cannon();
  [[nodiscard]] Kit kitNow(const RotateCannon* cannon) const;
  /// Which buttons the kit reaches on the screen now; 0 for none.
  [[nodiscard]] std::uint64_t screenOf(Kit kit) const;
  void withhold(bool pauseKey);
  void scan(Kit kit, const PlayOptions& options, double now);
  void showHighlight(Kit kit);
  void step(Kit kit);
  void press(Kit kit);
  void holdToPause(const PlayOptions& options, double now);
  /// Whether a press at `now` counts, and if so the cool-down starts again from it.
  bool counts(double now, int coolDownMs);

  engine::Engine& engine_;
  engine::ObjectRef cannon_;
  std::optional<bool> withheldPause_;  // none: nothing withheld
  Kit kit_ = Kit::none;
  std::uint64_t screen_ = 0;
  double nextStep_ = 0;
  bool armed_ = false;      // the press switch went down on this screen, in a press that counts
  bool showAsked_ = false;  // the last frame asked the GUI to show its highlight
  std::optional<double> lastCounted_;
  bool holding_ = false;     // the press switch is held in play
  bool holdPaused_ = false;  // and its hold has opened the pause screen
  double holdStart_ = 0;
};

}  // namespace game
