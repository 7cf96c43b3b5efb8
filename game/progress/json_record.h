#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace game {

/// Throws XmlError (kind Damaged): "LABEL: WHAT".
[[noreturn]] void damagedRecord(std::string_view label, const std::string& what);

/// The top object of a JSON record file (scores.json, settings.json), with a "version" from 1
/// to `newestVersion` there. Throws damagedRecord naming `label` when the bytes are not JSON
/// ("not valid JSON at byte N"), nest deeper than engine::kMaxJsonNesting or hold a number past
/// a double's range (either naming the field where: "levels.7.best is 1e400, ..."), are not an
/// object, or have no version or one this game does not know ("version is 99, this game knows
/// up to 1"). Nothing else escapes it.
[[nodiscard]] nlohmann::json parseJsonRecord(std::string_view bytes, std::string_view label,
                                             int newestVersion);

/// A value of a record file as a message shows it: "an object", "an array", a string between
/// double quotes (escaped, cut at engine::kQuotedLength), a number, true, false or null. A
/// message never carries more of the file than that, however large the value.
[[nodiscard]] std::string described(const nlohmann::json& value);

/// The value as an int when it is a whole number an int holds; none for anything else (a
/// fraction, a string, a whole number past the int range, signed or unsigned).
[[nodiscard]] std::optional<int> wholeInt(const nlohmann::json& value);

/// The whole number `parent[key]` within least..most. Throws damagedRecord naming `label` and
/// the field, `place.key` (`key` alone when `place` is empty): "levels.my-0001.stars is 7,
/// expected a whole number from 0 to 3", or "... is missing".
[[nodiscard]] int wholeField(const nlohmann::json& parent, const char* key, std::string_view label,
                             const std::string& place, int least, int most);

}  // namespace game
