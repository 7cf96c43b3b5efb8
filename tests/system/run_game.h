#pragma once

#include <string>
#include <vector>

namespace testing_support {

struct RunResult {
  int status = -1;  ///< exit status, or -1 when the process died of a signal
  std::string out;
  std::string err;
};

/// Runs the built game with these arguments (no shell involved) and collects what it printed.
RunResult runGame(const std::vector<std::string>& args);

/// Reads a whole file ("" when it does not exist).
std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& text);
/// A fresh empty folder under the system's temporary folder.
std::string makeTempDir();

}  // namespace testing_support
