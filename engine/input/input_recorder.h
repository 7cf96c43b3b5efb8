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
  /// Throws std::runtime_error naming the file when it cannot be written.
  void writeFile(const std::filesystem::path& file) const;

 private:
  std::string text_;
};

}  // namespace engine
