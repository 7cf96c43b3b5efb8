/*
 * Writes the index of custom levels as JSON text and reads it back, checking each field it uses.
 * Both directions share kVersion and the same field names, so a change to one needs the same
 * change in the other. A failed check ends in damagedRecord, which names the label and the place;
 * the code after each check relies on it not returning.
 */
#include "game/custom/custom_index.h"

#include <nlohmann/json.hpp>

#include "engine/base/text_escape.h"
#include "game/custom/custom_levels.h"
#include "game/progress/json_record.h"

namespace game {
using nlohmann::json;

std::string CustomIndex::toText() const {
  // The ordered kind keeps fields as they are added, with version first; plain json would sort
  // them by name.
  nlohmann::ordered_json all = nlohmann::ordered_json::object();
  for (const auto& [id, e] : levels) {
    nlohmann::ordered_json entry = {{"published", e.published}};
    if (e.published) {
      entry["botWins"] = e.botWins;
      entry["humanWins"] = e.humanWins;
    }
    all[id] = std::move(entry);
  }
  const nlohmann::ordered_json doc = {{"version", kVersion}, {"next", next}, {"levels", all}};
  return doc.dump(2) + '\n';
}

CustomIndex CustomIndex::fromText(std::string_view bytes, std::string_view label) {
  try {
    const json doc = parseJsonRecord(bytes, label, kVersion);
    CustomIndex index;
    // The upper bound is one past kMostNumber, so an index whose numbers are used up still loads.
    index.next = wholeField(doc, "next", label, "", 1, CustomLevels::kMostNumber + 1);
    const auto all = doc.find("levels");
    if (all == doc.end()) damagedRecord(label, "levels is missing");
    if (!all->is_object())
      damagedRecord(label, "levels is " + described(*all) + ", expected an object");
    for (const auto& [id, entry] : all->items()) {
      if (!CustomLevels::validId(id))
        damagedRecord(label, "levels: \"" + engine::escaped(id) + "\" is not a level id (my-NNNN)");
      // The id has passed validId by now, so it can stand in messages unescaped, unlike in the one
      // above.
      const std::string place = "levels." + id;
      if (!entry.is_object())
        damagedRecord(label, place + " is " + described(entry) + ", expected an object");
      Entry e;
      const auto published = entry.find("published");
      if (published == entry.end() || !published->is_boolean())
        damagedRecord(label, place + ".published is " +
                                 (published == entry.end()
                                      ? "missing"
                                      : described(*published) + ", expected true or false"));
      e.published = published->get<bool>();
      // For an unpublished level the win counts are neither required nor read, matching toText,
      // which leaves them out.
      if (e.published) {
        e.botWins = wholeField(entry, "botWins", label, place, 0, 20);
        e.humanWins = wholeField(entry, "humanWins", label, place, 0, 1000);
      }
      index.levels[id] = e;
    }
    // Reached only when every entry has passed, so a caller never gets a half-read index.
    return index;
  } catch (const json::exception& err) {
    damagedRecord(label, "cannot be read: " + engine::escaped(err.what(), 120));
  }
}

}  // namespace game
