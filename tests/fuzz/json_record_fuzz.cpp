// Feeds arbitrary bytes to the readers of the two JSON record files, scores.json and
// settings.json: each must either read the bytes or throw XmlError (never another exception,
// never a crash, however deep or large what it meets), and what it reads must write back as a
// file that reads the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/progress/level_scores.h"
#include "game/progress/settings.h"
#include "game/progress/xml_helper.h"

namespace {

void scores(std::string_view bytes) {
  game::LevelScores::RecordSet records;
  try {
    records = game::LevelScores::recordsFromText(bytes, "scores.json");
  } catch (const game::XmlError&) {
    return;
  }
  if (game::LevelScores::recordsFromText(game::LevelScores::toText(records), "again.json") !=
      records)
    std::abort();
}

void settings(std::string_view bytes) {
  game::Settings::Read read;
  try {
    read = game::Settings::fromText(bytes, "settings.json");
  } catch (const game::XmlError&) {
    return;
  }
  // Volumes are written to the thousandth, so the second text is the one that must stay.
  const std::string text = game::Settings::toText(read.values);
  const game::Settings::Read again = game::Settings::fromText(text, "again.json");
  if (game::Settings::toText(again.values) != text || !again.clamped.empty()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  scores(bytes);
  settings(bytes);
  return 0;
}
