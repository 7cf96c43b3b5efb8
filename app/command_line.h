#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/renderer_choice.h"
#include "game/progress/play_options.h"

namespace app {

/// A wrong flag or a missing or bad value; the caller prints it with the usage and exits 2.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Frames of a headless run given neither --frames nor --seconds.
inline constexpr long kDefaultHeadlessFrames = 600;

struct Options {
  bool headless = false;
  std::optional<std::string> scene;      ///< --scene NAME or --level N
  std::optional<std::string> sceneFile;  ///< --scene-file FILE
  /// --daily [YYYY-MM-DD]: the daily level of that date, as written ("" for today); the date is
  /// read when the run starts.
  std::optional<std::string> daily;
  std::optional<long> frames;
  std::optional<double> seconds;
  int fps = 60;
  int width = 0, height = 0;  ///< 0: the default for the mode
  std::uint64_t seed = 1;
  std::optional<std::string> dataDir;
  std::optional<std::string> report;
  bool debugView = false;
  std::optional<std::string> input;   ///< --input FILE: an input script to replay
  std::optional<std::string> record;  ///< --record FILE: write this run's input as a script
  bool television = false;            ///< --tv
  std::optional<std::string> screenshot;  ///< --screenshot FILE, taken at `atFrame`
  std::optional<long> atFrame;            ///< --at-frame N, counted from 0
  bool autoplay = false;                  ///< --autoplay
  bool autoplayHuman = false;  ///< --autoplay human: the model of a person plays instead of the bot
  std::string menuVariant;  ///< --menu panel|touch; empty: the game picks for the device
  engine::RendererChoice renderer = engine::RendererChoice::Auto;  ///< --renderer
  bool rendererGiven = false;  ///< --renderer was given, even as auto
  std::optional<std::string> language;  ///< --lang CODE; none: the settings, or the system's
  /// --switch one|two|off: stored in the settings at start; none: the settings' own.
  std::optional<game::SwitchMode> switchMode;
  std::optional<std::string> replay;        ///< --replay FILE: play a kept run again
  std::optional<std::string> exportReplay;  ///< --export-replay FILE (with --to OUT)
  std::optional<std::string> exportTo;      ///< --to OUT
  std::optional<std::string> importReplay;  ///< --import-replay FILE
  std::optional<std::string> customLevel;   ///< --custom-level ID: start in that custom level
  std::optional<std::string> importLevel;   ///< --import-level FILE
  std::optional<std::string> exportLevel;   ///< --export-level ID (with --to OUT)
  bool levelList = false;                   ///< --level-list
};

/// Parses the arguments after the program name.
[[nodiscard]] Options parseCommandLine(const std::vector<std::string>& args);
/// The whole help text: the player's options first, the developers' apart.
[[nodiscard]] const char* usage();
/// The one line of usage printed after a wrong argument.
[[nodiscard]] const char* usageLine();
/// The option `given` was most likely meant to be, when one is close enough to it.
[[nodiscard]] std::optional<std::string> closestOption(std::string_view given);
/// "candybeam VERSION" and a newline, for --version.
[[nodiscard]] std::string versionLine();

/// The first option given that only means something in the window, or "" when there is none.
/// Without a display, a run with none of them plays its level without a window instead of
/// failing; one with such an option fails, since it asked for what cannot be had.
[[nodiscard]] std::string windowOption(const Options& options);

}  // namespace app
