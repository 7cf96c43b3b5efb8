#pragma once

#include <cstddef>
#include <functional>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

/// How deep arrays and objects may nest in any JSON file the game reads. Real files use about a
/// dozen; the limit keeps every walk over a parsed tree (the library's own copies and dumps
/// too) far from the end of the stack.
inline constexpr int kMaxJsonNesting = 128;

/// Why a text is no JSON the game takes, as one line to follow "FILE: " (excerpts escaped and
/// short), and the byte where it was found (1-based; 0 where the library does not say).
class JsonTextError final : public std::runtime_error {
 public:
  enum class Kind { syntax, tooDeep, number };
  JsonTextError(Kind kind, const std::string& reason, std::size_t byte)
      : std::runtime_error(reason), kind_(kind), byte_(byte) {}
  [[nodiscard]] Kind kind() const { return kind_; }
  [[nodiscard]] std::size_t byte() const { return byte_; }

 private:
  Kind kind_;
  std::size_t byte_;
};

/// Parses `text` as every reader of the game's files should: nesting deeper than
/// kMaxJsonNesting is refused while parsing, before anything walks the tree, and every error of
/// the library (bad syntax, a number past a double's range) comes out as a JsonTextError.
/// `onKey`, when given, sees each object key as it is read and may throw its own error.
[[nodiscard]] nlohmann::json parseJson(std::string_view text,
                                       const std::function<void(const std::string&)>& onKey = {});

}  // namespace engine
