#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace game {

/// Throws XmlError (kind Damaged): "LABEL: WHAT".
[[noreturn]] void damagedRecord(std::string_view label, const std::string& what);

/// The top object of a JSON record file (scores.json, settings.json), with its "version"
/// there; throws damagedRecord naming `label` when the bytes are not JSON ("not valid JSON at
/// byte N"), not an object, or have no version. What the version may be is the caller's.
[[nodiscard]] nlohmann::json parseJsonRecord(std::string_view bytes, std::string_view label);

}  // namespace game
