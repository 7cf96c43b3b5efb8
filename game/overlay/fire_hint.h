#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/gui/style.h"
#include "game/progress/control_slots.h"

namespace engine {
class Engine;
class Strings;
}  // namespace engine

namespace game {

/// The line that tells a new player how to fire, under the countdown of their first level:
/// "Press Space to fire", "Click to fire", "Tap to fire", … for the device in hand, with the
/// key the player bound. It shows from the countdown's first step until "GO!", once: its
/// showing is kept in the settings (Settings::FireHintShown), so no later start shows it.
/// Not while the bot plays, which nobody needs told.
class FireHint final : public engine::Behaviour {
 public:
  /// The face of the words and the dark rim drawn round them, so they read on a pale sky.
  engine::GuiStyle HintStyleZ1;
  engine::GuiStyle HintStyleZ0;

  /// How the player fires, as the hint speaks of it.
  enum class Device : unsigned char { keyboard, mouse, touch, pad, remote };

  /// The device that gave the latest press; before any, the platform's own (a television's
  /// remote, a phone's touch screen, else the keyboard). The remote's arrows and centre come
  /// in as keyboard keys, so on a television the keyboard is the remote.
  [[nodiscard]] static Device deviceInUse(engine::Engine& engine);
  /// The hint for `device` in `words`, naming the fire key the player bound in `controls`, else
  /// the one most players know that fires whatever is bound (space, the pad's A, the remote's
  /// OK).
  [[nodiscard]] static std::string text(const engine::Strings& words, Device device,
                                        const ControlChoices& controls);

  void start() override;
  void update() override;
  void onGui() override;

  /// Whether the hint is on the screen now (it is not drawn while the game is paused).
  [[nodiscard]] bool showing() const;
  /// The words it shows now.
  [[nodiscard]] std::string text() const;

  /// The line's box in reference units: under the countdown's target line, above the ground's
  /// lower edge, clear of the cannon's sweep.
  static constexpr engine::Rect kPlace{260, 890, 1400, 90};
  static constexpr float kRimUnits = 4;

 private:
  enum class State : unsigned char { waiting, shown, done };
  State state_ = State::waiting;
};

}  // namespace game
