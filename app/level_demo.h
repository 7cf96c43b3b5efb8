#pragma once

#include <cstdio>
#include <string>

#include "engine/core/module.h"

namespace engine {
class Engine;
}

namespace app {

/// The run a machine without a display gets instead of the window: a level played by the bot
/// without a window, ended a moment after the level is over, and told about in a few lines.
class LevelDemo final : public engine::Module {
 public:
  /// `fps` is the loop's frame rate: the run ends two seconds of frames after the level does.
  LevelDemo(engine::Engine& engine, int fps);
  ~LevelDemo() override;
  LevelDemo(const LevelDemo&) = delete;
  LevelDemo& operator=(const LevelDemo&) = delete;

  void lateUpdate(float scaledDelta) override;

  /// The first line, before the run: no display, what happens instead, how to get the window.
  static void writeIntroduction(std::FILE* out, const std::string& scene);
  /// The level, points and target, win or loss with the stars, and where progress went.
  void writeSummary(std::FILE* out) const;

 private:
  void Score_OnTimeZero(int total, int different);

  engine::Engine& engine_;
  long framesAfterEnd_;
  long endedFrames_ = -1;  ///< frames since the level ended; -1 while it goes on
};

}  // namespace app
