#pragma once

#include "game/progress/play_options.h"

namespace engine {
class Engine;
}

namespace game {

/// The player's ways to play as they stand now; the defaults for an engine without settings
/// (a test's bare engine).
[[nodiscard]] PlayOptions playOptionsOf(const engine::Engine& engine);

/// Whether the level being played has been played with an assist: its cannon's LevelPace, or
/// without a cannon (a scene of the outcome alone) the options in effect now.
[[nodiscard]] bool playedWithAssist(const engine::Engine& engine);

/// How one level runs under the player's ways to play: how fast, how long its clock is and
/// whether it runs down, and whether the result was earned with an assist. The clock is fixed
/// when the level starts (a clock option changed mid-level applies from the next level); the
/// speed is applied when the level starts and on every resume, so a speed changed on the pause
/// screen applies as play goes on.
class LevelPace final {
 public:
  /// The time scale of a level in play at `options`' speed: 1 at 100%, 0.5 at 50%.
  [[nodiscard]] static float timeScale(const PlayOptions& options);

  /// Fixes the clock for a level that gives `levelSeconds`, and notes what is in effect.
  void begin(const PlayOptions& options, int levelSeconds);
  /// Notes what is in effect while the level is played (each frame, and when play resumes).
  void note(const PlayOptions& options);

  /// The clock's seconds at the start: the level's, longer with a longer clock.
  [[nodiscard]] int startSeconds() const { return startSeconds_; }
  /// The clock does not run down; the level ends when the candy is gone or the player leaves.
  [[nodiscard]] bool untimed() const { return untimed_; }
  /// A slower speed, a longer or no clock, or the aim line was in effect at some point.
  [[nodiscard]] bool assisted() const { return assisted_; }

 private:
  int startSeconds_ = 0;
  bool untimed_ = false;
  bool assisted_ = false;
};

}  // namespace game
