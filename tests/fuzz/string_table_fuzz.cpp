// Feeds arbitrary bytes to the language-file reader: it must either read a table or throw
// StringTableError in one line, and every text it takes fills its placeholders without fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/assets/string_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  engine::StringTable table;
  try {
    table = engine::StringTable::fromText(text, "fuzz.json");
  } catch (const engine::StringTableError& e) {
    if (std::string_view(e.what()).find('\n') != std::string_view::npos) std::abort();
    return 0;
  }
  for (const std::string& key : table.keys()) {
    const std::string* words = table.find(key);
    if (!words) std::abort();
    (void)engine::StringTable::placeholders(*words);
    (void)engine::StringTable::format(*words, {"1", "2"});
  }
  return 0;
}
