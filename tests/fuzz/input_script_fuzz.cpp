// Feeds arbitrary bytes to the input-script parser: it must either read a script or throw
// InputScriptError, and whatever it reads must write back as text that reads the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/input/input_recorder.h"
#include "engine/input/input_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  engine::InputScript script;
  try {
    script = engine::InputScript::parse(text, "fuzz.txt");
  } catch (const engine::InputScriptError&) {
    return 0;
  }
  engine::InputRecorder recorder;
  for (const auto& entry : script.entries()) recorder.record(entry.frame, entry.event);
  const engine::InputScript again = engine::InputScript::parse(recorder.text(), "again.txt");
  if (again.entries() != script.entries()) std::abort();
  return 0;
}
