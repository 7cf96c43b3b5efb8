#pragma once

#include <cstdio>
#include <exception>
#include <functional>
#include <string>

namespace engine {

/// How a call from the browser's loop came out.
enum class StepEnd { Running, Ended, Failed };

/// Runs `step` (true: go on) so that nothing is thrown through the browser's loop, which calls
/// it from C: whatever it throws is written to `err` as one line and ends the game. Kept out of
/// WebLoop so that it builds, and is tried, everywhere.
inline StepEnd guardedStep(const std::function<bool()>& step, std::FILE* err) noexcept {
  try {
    return step() ? StepEnd::Running : StepEnd::Ended;
  } catch (const std::exception& e) {
    std::fprintf(err, "candybeam: the game stopped: %s\n", e.what());
  } catch (...) {
    std::fprintf(err, "candybeam: the game stopped: unknown exception\n");
  }
  return StepEnd::Failed;
}

/// The main loop in a browser. The page's own event loop runs the show there, so a frame is a
/// function the browser calls once per display refresh (never a loop that blocks it), and files
/// live in memory unless written to the browser's store: the data folder is mounted on
/// IndexedDB, read in before the game starts and written back whenever a stored file changed.
class WebLoop final {
 public:
  /// Mounts the browser's store at `dataFolder` (an absolute folder of one level, made here)
  /// and starts reading it in.
  explicit WebLoop(std::string dataFolder);
  WebLoop(const WebLoop&) = delete;
  WebLoop& operator=(const WebLoop&) = delete;

  /// Hands the page to the browser and does not come back: `start` runs once the stored files
  /// are in, then `frame` once per display refresh until it returns false (the page's
  /// Module.onGameEnded(0) then hears of it; Module.onFirstFrame() of the first frame). A `start`
  /// or a `frame` that throws ends the game too, with one line on standard error and
  /// Module.onGameEnded(1). Whatever `start` and `frame` use stays alive, since the caller's stack
  /// is never unwound.
  [[noreturn]] void run(std::function<void()> start, std::function<bool()> frame);

  /// Writes the data folder back to the browser's store. A write asked for while one is on its
  /// way follows it, so the store always ends with the last change.
  void storeData() const;

  /// The game's state as text, for the page to read (Module.candybeamState() in the page
  /// gives it, parsed as JSON); unset: "null".
  std::function<std::string()> describe;

 private:
  static void tick(void* self) noexcept;
  /// Stops the browser's loop and tells the page, 0 for a game that ended as asked.
  static void end(int status);

  std::string dataFolder_;
  std::function<void()> start_;
  std::function<bool()> frame_;
  bool started_ = false;
  bool framed_ = false;  // the first frame is done (the page's Module.onFirstFrame() heard it)
};

}  // namespace engine
