/*
 * Collects events as script lines in memory, through InputScript::formatLine, until writeFile
 * saves them all.
 */
#include "engine/input/input_recorder.h"

#include <fstream>
#include <stdexcept>

#include "engine/input/input_script.h"

namespace engine {

// Frames must not decrease from call to call: InputScript::parse rejects such text.
void InputRecorder::record(long frame, const InputEvent& event) {
  text_ += InputScript::formatLine(frame, event);
  text_ += '\n';
}

void InputRecorder::writeFile(const std::filesystem::path& file) const {
  // Flushed explicitly, since the destructor would hide a failed write.
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out || !out.write(text_.data(), static_cast<std::streamsize>(text_.size())) || !out.flush())
    throw std::runtime_error(file.string() + ": cannot write the input record");
}

}  // namespace engine
