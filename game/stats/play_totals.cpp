/*
 * Holds the arithmetic of the counters and their JSON form. Both directions walk kFieldNames by
 * index, so a counter's place in the enum ties its value to its name in the file. Sums go through
 * add and so stop at INT_MAX.
 */
#include "game/stats/play_totals.h"

#include <algorithm>
#include <climits>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/base/text_escape.h"
#include "game/progress/json_record.h"
#include "game/progress/xml_helper.h"

namespace game {
namespace {

// Must keep the order of Counter, whose values index it; swapping two names would swap their
// totals in existing files.
constexpr std::array<std::string_view, kCounterCount> kFieldNames = {
    "levelsWon",   "sweetsCaught", "clocksCaught",  "giftsCaught",
    "soursCaught", "bombsBurst",   "secondsPlayed",
};

}  // namespace

void PlayTotals::add(Counter c, int n) {
  int& v = (*this)[c];
  if (n <= 0) return;
  // Compares before adding, so the int cannot overflow: at INT_MAX - 2, adding 5 gives INT_MAX.
  // This relies on v not being negative.
  v = n > INT_MAX - v ? INT_MAX : v + n;
}

bool PlayTotals::empty() const {
  return std::all_of(values.begin(), values.end(), [](int v) { return v == 0; });
}

std::string_view PlayTotals::fieldName(Counter c) {
  return kFieldNames[static_cast<std::size_t>(c)];
}

std::string PlayTotals::toText() const {
  nlohmann::ordered_json doc = {{"version", kVersion}};
  for (std::size_t i = 0; i < kCounterCount; ++i) doc[std::string(kFieldNames[i])] = values[i];
  return doc.dump(2) + '\n';
}

PlayTotals PlayTotals::fromText(std::string_view bytes, std::string_view label) {
  try {
    const nlohmann::json doc = parseJsonRecord(bytes, label, kVersion);
    PlayTotals totals;
    for (std::size_t i = 0; i < kCounterCount; ++i) {
      const std::string name(kFieldNames[i]);
      const auto it = doc.find(name);
      if (it == doc.end()) continue;  // a counter this file never had: none counted yet
      const std::optional<int> n = wholeInt(*it);
      // The type is checked too, so 3.0, which JSON parses as a float, is refused.
      if (!it->is_number_integer() || !n)
        damagedRecord(label, name + " is " + described(*it) +
                                 ", expected a whole number from 0 to " + std::to_string(INT_MAX));
      if (*n < 0)
        damagedRecord(label, name + " is " + std::to_string(*n) + ", expected at least 0");
      totals.values[i] = *n;
    }
    return totals;
  } catch (const nlohmann::json::exception& err) {
    damagedRecord(label, "cannot be read: " + engine::escaped(err.what(), 120));
  }
}

PlayTotals PlayTotals::higher(PlayTotals a, const PlayTotals& b) {
  for (std::size_t i = 0; i < kCounterCount; ++i) a.values[i] = std::max(a.values[i], b.values[i]);
  return a;
}

PlayTotals PlayTotals::sum(PlayTotals a, const PlayTotals& b) {
  // A negative value in b is ignored by add.
  for (std::size_t i = 0; i < kCounterCount; ++i) a.add(static_cast<Counter>(i), b.values[i]);
  return a;
}

}  // namespace game
