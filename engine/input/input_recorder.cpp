/*
 * Builds up an input script in memory, one line per event, and writes it out only when asked.
 */
#include "engine/input/input_recorder.h"

#include <string>

#include "engine/base/atomic_file.h"
#include "engine/base/regular_file.h"
#include "engine/input/input_script.h"

namespace engine {

// Frames must not decrease from call to call: InputScript::parse refuses a script that goes
// backwards.
void InputRecorder::record(long frame, const InputEvent& event) {
  text_ += InputScript::formatLine(frame, event);
  text_ += '\n';
}

void InputRecorder::writeFile(const std::filesystem::path& file) const {
  try {
    writeRegularFile(file, text_);
  } catch (const FileWriteError& e) {
    throw FileWriteError(std::string("input record ") + e.what());
  }
}

}  // namespace engine
