#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

struct RunResult {
  int status = -1;  ///< exit status, or -1 when the process died of a signal
  std::string out;
  std::string err;
};

/// A change to the game's environment: set the variable, or remove it when there is no value.
struct EnvChange {
  std::string name;
  std::optional<std::string> value;
};

/// Runs the built game with these arguments (no shell involved) and collects what it printed.
/// It gets this test's environment, with `env` applied.
RunResult runGame(const std::vector<std::string>& args, const std::vector<EnvChange>& env = {});

/// Width and height of a PNG file, or {0, 0} when it is not one.
std::pair<int, int> pngSize(const std::string& path);

/// Reads a whole file ("" when it does not exist).
std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& text);
/// A fresh empty folder under the system's temporary folder.
std::string makeTempDir();

}  // namespace testing_support
