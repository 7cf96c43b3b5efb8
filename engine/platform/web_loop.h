#pragma once

#include <functional>
#include <string>

namespace engine {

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
  /// Module.onGameEnded then hears of it). Whatever `start` and `frame` use stays alive, since
  /// the caller's stack is never unwound.
  [[noreturn]] void run(std::function<void()> start, std::function<bool()> frame);

  /// Writes the data folder back to the browser's store. A write asked for while one is on its
  /// way follows it, so the store always ends with the last change.
  void storeData() const;

  /// The game's state as text, for the page to read (Module.candybeamState() in the page
  /// gives it, parsed as JSON); unset: "null".
  std::function<std::string()> describe;

 private:
  static void tick(void* self);

  std::string dataFolder_;
  std::function<void()> start_;
  std::function<bool()> frame_;
  bool started_ = false;
};

}  // namespace engine
