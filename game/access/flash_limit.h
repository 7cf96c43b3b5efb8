#pragma once

#include <optional>

#include "engine/core/module.h"

namespace engine {
class Engine;
}

namespace game {

/// Decides which flashes show: a flash less than kMinGap seconds after the last one shown is
/// left out, merged into that one. The gap is a little over a third of a second, so any second
/// (its ends included) holds at most three flashes however many come.
class FlashGate {
 public:
  static constexpr float kMinGap = 0.35f;

  /// Whether a flash at `now` (seconds, never going back) shows; one that shows is the new
  /// last one.
  [[nodiscard]] bool pass(float now);

 private:
  std::optional<float> last_;
};

/// What flashes when a block bursts: its sparks (the burst effect, on the bursting block and
/// on every block it knocks out) and the camera's shake. With "limit flashes" on, each of them
/// asks here first, and one that comes too soon after the last flash shown is left out; with
/// it off everything shows as before. Real time, not game time: it is the eye that counts,
/// whatever the game speed. A service of the engine, added with the game's.
class FlashLimit final : public engine::Module {
 public:
  explicit FlashLimit(engine::Engine& engine) : engine_(engine) {}

  /// Whether a burst's flash may show now: always with the option off, else as the gate says.
  [[nodiscard]] bool allow();
  /// The engine's limit's answer; true where the engine has none.
  [[nodiscard]] static bool allow(engine::Engine& engine);

 private:
  engine::Engine& engine_;
  FlashGate gate_;
};

}  // namespace game
