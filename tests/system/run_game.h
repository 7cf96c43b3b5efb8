#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct SDL_Surface;

namespace testing_support {

struct RunResult {
  int status = -1;  ///< exit status, or -1 when the process died of a signal
  std::string out;
  std::string err;
  bool timedOut = false;  ///< killed by wait(limit)
};

/// A change to the game's environment: set the variable, or remove it when there is no value.
struct EnvChange {
  std::string name;
  std::optional<std::string> value;
};

/// A run of the built game that has started and is not waited for yet, so that several can run
/// at once. Waited for when it goes, if nobody did.
class GameRun {
 public:
  GameRun(int pid, std::string scratch) : pid_(pid), scratch_(std::move(scratch)) {}
  GameRun(GameRun&& other) noexcept
      : pid_(std::exchange(other.pid_, -1)), scratch_(std::move(other.scratch_)) {}
  GameRun(const GameRun&) = delete;
  GameRun& operator=(const GameRun&) = delete;
  GameRun& operator=(GameRun&&) = delete;
  ~GameRun();
  /// Waits for the game to end and collects what it printed.
  RunResult wait();
  /// The same, but a game still running after `limit` is killed, so a run that hangs fails
  /// its test instead of stopping the whole suite.
  RunResult wait(std::chrono::milliseconds limit);

 private:
  int pid_;
  std::string scratch_;
};

/// Starts the built game with these arguments (no shell involved). It gets this test's
/// environment, with `env` applied. Its data folder is a scratch one unless `args` give
/// --data-dir or `env` sets XDG_DATA_HOME (the test's own stand-in for the player's).
GameRun startGame(const std::vector<std::string>& args, const std::vector<EnvChange>& env = {});
/// Runs the game to its end and collects what it printed.
RunResult runGame(const std::vector<std::string>& args, const std::vector<EnvChange>& env = {});

/// Width and height of a PNG file, or {0, 0} when it is not one.
std::pair<int, int> pngSize(const std::string& path);

struct SurfaceFree {
  void operator()(SDL_Surface* s) const;
};
using Picture = std::unique_ptr<SDL_Surface, SurfaceFree>;
/// A picture file as RGBA pixels, or null when it cannot be read (IMG_GetError says why).
Picture loadPicture(const std::string& path);
/// The RGBA pixel at x, y of a loaded picture.
std::uint32_t pixel(const SDL_Surface& s, int x, int y);

/// Reads a whole file ("" when it does not exist).
std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& text);
/// Writes a first level won in a few seconds: one sweet right below the cannon worth the whole
/// target (10 points in 3 s), and a spare block far off so the level does not end early.
void writeQuickLevel(const std::string& path);
/// A fresh empty folder under the system's temporary folder, removed with all it holds when the
/// test program ends.
std::string makeTempDir();

}  // namespace testing_support
