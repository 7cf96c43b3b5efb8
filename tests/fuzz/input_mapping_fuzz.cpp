// Feeds arbitrary bytes to the input-mapping reader (input.json): it must either read a
// mapping or throw InputMappingError in one line, and every key it binds goes by a name that
// reads back as the same key.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "engine/input/input.h"
#include "engine/input/input_mapping_file.h"
#include "engine/input/keys.h"

namespace {

void checkNames(const std::vector<engine::Key>& keys) {
  for (const engine::Key k : keys)
    if (engine::keyFromName(engine::keyName(k)) != k) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  engine::InputMapping mapping;
  try {
    mapping = engine::parseInputMapping(text, "input.json");
  } catch (const engine::InputMappingError& e) {
    if (std::string_view(e.what()).find('\n') != std::string_view::npos) std::abort();
    return 0;
  }
  for (const auto& button : mapping.buttons) checkNames(button.keys);
  for (const auto& axis : mapping.axes) {
    checkNames(axis.negative);
    checkNames(axis.positive);
  }
  engine::Input input;
  input.setMapping(mapping);
  return 0;
}
