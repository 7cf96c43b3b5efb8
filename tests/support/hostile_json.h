#pragma once

#include <cstddef>
#include <string>

#include "engine/base/text_escape.h"

namespace testing_support {

/// Arrays nested this deep: a file well under the readers' 1 MiB limit, and a walk down that
/// many levels (a dump of the value into a message, say) runs off the end of the stack.
inline constexpr std::size_t kDeepJson = 100'000;

/// `before`, then kDeepJson arrays nested in one another, then `after`.
inline std::string deepJsonIn(const std::string& before, const std::string& after) {
  return before + std::string(kDeepJson, '[') + std::string(kDeepJson, ']') + after;
}

/// What engine::parseJson says of deepJsonIn(before, ...), after the name of the field `path`
/// the reader gives: at the bracket that opens level 129, where `before` (all on line 1) left
/// `open` arrays and objects open.
inline std::string tooDeepJson(const std::string& path, const std::string& before,
                               std::size_t open) {
  return path + ": at line 1, column " + std::to_string(before.size() + 129 - open) +
         ": arrays and objects nest deeper than 128 levels";
}

/// A string value of 500 KB, and what a message quotes of it.
inline const std::string kHugeJsonString(500'000, 'x');
inline const std::string kQuotedOfHuge = std::string(engine::kQuotedLength, 'x') + "...";

}  // namespace testing_support
