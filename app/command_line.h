#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace app {

/// A wrong flag or a missing or bad value; the caller prints it with the usage and exits 2.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Options {
  bool headless = false;
  std::optional<std::string> scene;      ///< --scene NAME or --level N
  std::optional<std::string> sceneFile;  ///< --scene-file FILE
  std::optional<long> frames;
  std::optional<double> seconds;
  int fps = 60;
  int width = 0, height = 0;  ///< 0: the default for the mode
  std::uint64_t seed = 1;
  std::optional<std::string> dataDir;
  std::optional<std::string> report;
  bool debugView = false;
};

/// Parses the arguments after the program name.
[[nodiscard]] Options parseCommandLine(const std::vector<std::string>& args);
[[nodiscard]] const char* usage();

}  // namespace app
