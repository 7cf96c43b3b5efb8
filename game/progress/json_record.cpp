/*
 * Parses a record file's bytes and checks the outer shape, reporting bad content as a Damaged
 * XmlError so that callers can tell it by kind.
 */
#include "game/progress/json_record.h"

#include <nlohmann/json.hpp>

#include "game/progress/xml_helper.h"

namespace game {

void damagedRecord(std::string_view label, const std::string& what) {
  throw XmlError(std::string(label) + ": " + what, XmlError::Kind::Damaged);
}

nlohmann::json parseJsonRecord(std::string_view bytes, std::string_view label) {
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(bytes);
  } catch (const nlohmann::json::parse_error& err) {
    // damagedRecord never returns, so doc is used below only after a successful parse.
    damagedRecord(label, "not valid JSON at byte " + std::to_string(err.byte));
  }
  if (!doc.is_object()) damagedRecord(label, "expected an object at the top");
  if (!doc.contains("version")) damagedRecord(label, "version is missing");
  return doc;
}

}  // namespace game
