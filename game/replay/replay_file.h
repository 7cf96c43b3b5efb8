#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "game/replay/ghost_track.h"

namespace game {

/// A replay file that cannot be played: the message is one line, "FILE: what is wrong".
class ReplayError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// How a level ended.
struct ReplayResult {
  int points = 0;
  int stars = 0;
  int timeLeft = 0;  ///< the clock's seconds when the level ended
  bool won = false;
  bool assisted = false;
  friend bool operator==(const ReplayResult&, const ReplayResult&) = default;
};

/// The engine's clocks just before the level's first frame, so a replay counts from the same
/// values to the same rounding.
struct ReplayClock {
  float time = 0;
  float unscaledTime = 0;
  float timeScale = 1;
  long frameCount = 0;
  friend bool operator==(const ReplayClock&, const ReplayClock&) = default;
};

/// A key that a module pressed or let go after the frame's hooks (the bot, the model of a
/// person), played back at the same point of the same frame.
struct ReplayKey {
  long frame = 0;
  std::string key;  ///< as engine::keyName spells it
  bool down = false;
  friend bool operator==(const ReplayKey&, const ReplayKey&) = default;
};

/// Everything a finished level needs to be played again exactly: the level and its file's
/// fingerprint, the seed of its random numbers, the settings that change play, the screen it was
/// played on, every frame's length and every input event from its first frame, and its result.
///
/// The file is JSON (".cbreplay"):
///
///     {"format": "candybeam-replay", "version": 1, "game": "1.4.0",
///      "level": "Level7", "levelHash": "9f0c...", "seed": 12, "recorded": "20270103-012345",
///      "settings": {"play": {"gameSpeed": 80}, "controls": {...}},
///      "screen": {"width": 1920, "height": 1080, "tv": false, "touch": false, "lang": "en"},
///      "start": {"time": 0, "unscaledTime": 0, "timeScale": 1, "frameCount": 0},
///      "frames": [[3600, 0.016666668]],          runs of equal frame lengths, in seconds
///      "input": ["560 key-down space", ...],      input script lines, frames from the level's
///      "keys": [[612, "space", true], ...],       first; keys a module pressed
///      "result": {"points": 120, "stars": 2, "timeLeft": 4, "won": true, "assisted": false},
///      "ghost": {"points": [...], "beam": [...]}}   how the run went (GhostTrack), optional
///
/// Frame lengths are floats written so they read back to the same bits.
struct ReplayData {
  static constexpr int kFormatVersion = 1;
  static constexpr std::string_view kFormatName = "candybeam-replay";
  /// A file is refused past this size (an hour in a window comes to about 2 MB).
  static constexpr std::size_t kMostFileBytes = std::size_t{4} << 20;
  /// The file's extension.
  static constexpr std::string_view kExtension = ".cbreplay";

  std::string gameVersion;
  std::string level;      ///< the scene's name, "Level7"
  std::string levelHash;  ///< levelFingerprint of the level's files
  std::uint64_t seed = 1;
  std::string recorded;         ///< when, UTC, "YYYYMMDD-HHMMSS"
  std::string settings = "{}";  ///< a JSON object: "play" and "controls" as settings.json has them
  int width = 1920, height = 1080;
  bool television = false;
  bool touchScreen = false;
  std::string language = "en";
  ReplayClock start;
  std::vector<float> frames;       ///< every frame's length, in seconds
  std::vector<std::string> input;  ///< input script lines
  std::vector<ReplayKey> keys;
  ReplayResult result;
  GhostTrack ghost;  ///< empty in files from before it was kept

  [[nodiscard]] std::string toText() const;
  /// Throws ReplayError naming `label` and what is wrong: not JSON, another format or version, a
  /// field missing or of the wrong kind, a value out of range, a bad input line.
  [[nodiscard]] static ReplayData fromText(std::string_view text, const std::string& label);
  /// Reads and checks a file (a regular file of at most kMostFileBytes). Throws ReplayError.
  [[nodiscard]] static ReplayData readFile(const std::filesystem::path& file);
};

/// Whether `name` is a level scene's name: "Level" and a number.
[[nodiscard]] bool levelLike(const std::string& name);

/// The result as the report and the listings write it.
[[nodiscard]] std::string describe(const ReplayResult& result);

}  // namespace game
