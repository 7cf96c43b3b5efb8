#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/module.h"
#include "engine/core/random.h"
#include "game/autoplay/cannon_sight.h"

namespace engine {
class Engine;
}

namespace game {

/// A stand-in for a person, behind --autoplay human: it watches the swing, picks the next block
/// worth catching that the beam will sweep over (never a bomb or a sour one), and presses the
/// space key when the beam should stand in the middle of that block, but each press lands
/// 80 to 150 ms early or late, as a person's would. Its errors come from the run's seed, so a
/// run repeats. It tells how hard a level is for people, where the bot tells that it can be won.
class HumanPlayer final : public engine::Module {
 public:
  /// How far a press lands from the moment aimed at, either way, in seconds.
  static constexpr float kLeastError = 0.08f;
  static constexpr float kMostError = 0.15f;

  HumanPlayer(engine::Engine& engine, std::uint64_t seed);
  void lateUpdate(float scaledDelta) override;

 private:
  /// Degrees the barrel still has to turn, in its swing's direction, until the beam stands in
  /// the middle of the next paying block ahead; none when no such block lies ahead soon.
  /// `turnLeft` is as far as the look goes; `swingTurns`: the swing turns back there.
  [[nodiscard]] std::optional<float> nextMiddle(float direction, float turnLeft,
                                                bool swingTurns) const;
  /// The edge between a turn that meets `block` and one that does not, found by halving.
  [[nodiscard]] float edge(float direction, float inside, float outside,
                           const engine::Object* block) const;
  void press();

  engine::Engine& engine_;
  CannonSight sight_;
  engine::Random random_;
  bool pressed_ = false;
  std::optional<float> lastAngle_;
  std::optional<float> fireAt_;  ///< game time of the planned press
  float error_ = 0;              ///< this shot's timing error, drawn when it is first planned
  float lookAgainAt_ = 0;        ///< game time of the next look at the field
};

}  // namespace game
