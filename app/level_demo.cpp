/*
 * Ends and sums up a level played without a window, and provides the temporary data folder for it.
 * The score's time-zero event moves endedFrames_ from -1 to 0, lateUpdate() counts on from there
 * and asks the engine to quit, and writeSummary() reads the same counter to tell a finished level
 * from one cut short.
 */
#include "app/level_demo.h"

#include <fmt/format.h>
#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <system_error>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "game/play/score.h"
#include "game/progress/level_stars.h"
#include "game/progress/levels.h"

namespace app {

LevelDemo::LevelDemo(engine::Engine& engine, int fps)
    : engine_(engine),
      framesAfterEnd_(2L * fps),
      timeZero_(game::Score::OnTimeZero.subscribe(
          game::Score::Action::bind<&LevelDemo::Score_OnTimeZero>(this))) {}

// The event is static and can outlive this module; left connected, it would call into a destroyed
// object.
LevelDemo::~LevelDemo() { timeZero_.disconnect(); }

void LevelDemo::Score_OnTimeZero(int, int) {
  // Only the first event starts the count, so a repeated one cannot put off the end.
  if (endedFrames_ < 0) endedFrames_ = 0;
}

// At 60 fps framesAfterEnd_ is 120, so the quit is requested on the 120th call after the event.
void LevelDemo::lateUpdate(float) {
  if (endedFrames_ < 0) return;
  // The outcome has saved and its panel is up by now.
  if (++endedFrames_ >= framesAfterEnd_) engine_.requestQuit();
}

void LevelDemo::writeIntroduction(std::FILE* out, const std::string& scene) {
  fmt::print(out,
             "No display here: the bot plays {} without a window instead. To play in the window, "
             "start the game in a desktop session (DISPLAY or WAYLAND_DISPLAY set).\n",
             scene);
}

void LevelDemo::writeSummary(std::FILE* out, bool keptProgress) const {
  const int points = game::Score::Points;
  const int target = game::Score::PointsMinInLevel;
  const bool won = game::Score::Levelcomplied();
  // The win test counts only once the level has ended; before that the result is "not over" with 0
  // stars.
  std::string result = endedFrames_ < 0 ? "not over" : won ? "won" : "lost";
  if (const engine::Object* outcome = engine_.findByName("Outcome"))
    if (const auto* stars = outcome->getComponent<game::LevelStars>()) {
      const int n = endedFrames_ < 0 ? 0 : stars->starsFor(points, target);
      result += fmt::format(", {} star{}", n, n == 1 ? "" : "s");
    }
  std::string progress = "not kept (played in a temporary folder; --data-dir DIR keeps it)";
  if (keptProgress) {
    // A failure to name the progress file becomes text here, so the rest of the summary is still
    // printed.
    try {
      progress = game::Levels::path();
      if (const auto& why = game::Levels::SaveError()) progress += " (not saved: " + *why + ")";
    } catch (const std::exception&) {
      progress = "not saved (no data folder)";
    }
  }
  fmt::print(out, "Level: {}\nPoints: {} (target {})\nResult: {}\nProgress: {}\n",
             engine_.sceneName(), points, target, result, progress);
}

DemoDataFolder::DemoDataFolder() {
  std::error_code ec;
  const auto temp = std::filesystem::temp_directory_path(ec);
  std::string pattern =
      ((ec ? std::filesystem::path("/tmp") : temp) / "candybeam-demo.XXXXXX").string();
  // mkdtemp replaces the X's in place, so pattern must be writable and holds the real name
  // afterwards.
  if (!::mkdtemp(pattern.data()))
    throw std::runtime_error("cannot make a data folder for the level without a window: " +
                             pattern + ": " + std::strerror(errno));
  path_ = pattern;
}

DemoDataFolder::~DemoDataFolder() {
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(path_, ec);
}

}  // namespace app
