// Feeds arbitrary bytes to the progress-file reader: it must either read a record or throw
// XmlError, and a record it reads must write back as a file that reads the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/progress/xml_data.h"
#include "game/progress/xml_helper.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  game::XmlData record;
  try {
    record = game::XmlHelper::DeserializeFromXMLText<game::XmlData>(bytes, "fuzz.xml");
  } catch (const game::XmlError&) {
    return 0;
  }
  const game::XmlData again = game::XmlHelper::DeserializeFromXMLText<game::XmlData>(
      game::XmlHelper::ToXMLText(record), "again.xml");
  if (again.MaxAllowLevel != record.MaxAllowLevel || again.BestScore != record.BestScore)
    std::abort();
  return 0;
}
