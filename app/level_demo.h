#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/core/module.h"
#include "engine/core/static_event.h"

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
  /// The level, points and target, win or loss with the stars, and where progress went:
  /// `keptProgress` false when it played in a folder of its own that goes afterwards.
  void writeSummary(std::FILE* out, bool keptProgress) const;

 private:
  void Score_OnTimeZero(int total, int different);

  engine::Engine& engine_;
  long framesAfterEnd_;
  long endedFrames_ = -1;  ///< frames since the level ended; -1 while it goes on
  engine::Connection timeZero_;
};

/// The data folder of a level played for want of a display when none was given: a fresh
/// folder under the system's temporary folder, removed with everything in it when this goes, so
/// the bot's win neither unlocks levels nor stars the player's own progress.
class DemoDataFolder final {
 public:
  /// Throws std::runtime_error naming the temporary folder when none can be made.
  DemoDataFolder();
  ~DemoDataFolder();
  DemoDataFolder(const DemoDataFolder&) = delete;
  DemoDataFolder& operator=(const DemoDataFolder&) = delete;

  [[nodiscard]] const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace app
