#pragma once

#include <filesystem>
#include <string>

#include "engine/input/input_event.h"

namespace engine {

/// Writes down every event fed to the input, by frame, as an input script, so replaying the
/// text repeats the run.
class InputRecorder {
 public:
  void record(long frame, const InputEvent& event);
  [[nodiscard]] const std::string& text() const { return text_; }
  /// Throws FileWriteError, "input record FILE: why", when the file cannot be written: no
  /// regular file there (a FIFO is refused, not waited on), or a failed write or close.
  void writeFile(const std::filesystem::path& file) const;

 private:
  std::string text_;
};

}  // namespace engine
