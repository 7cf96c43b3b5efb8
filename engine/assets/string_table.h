#pragma once

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// A language file that cannot be used: "FILE: key 'menu.quit': expected a string".
class StringTableError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// The words of one language: a flat JSON object of key to text, read from a file such as
/// assets/lang/de.json. A text may hold numbered placeholders, "{0}", "{1}", filled by format().
///
///     {"result.best": "Best {0}", "pause.resume": "Resume"}
class StringTable final {
 public:
  StringTable() = default;
  /// Reads `file`; throws StringTableError naming the file, and the key or the place of a fault
  /// (a value that is not a string, a placeholder that is not closed, JSON that does not parse).
  [[nodiscard]] static StringTable load(const std::filesystem::path& file);
  /// The same from bytes, `label` naming them in errors.
  [[nodiscard]] static StringTable fromText(std::string_view bytes, std::string_view label);

  /// The text of `key`, or nullptr when the table has none.
  [[nodiscard]] const std::string* find(std::string_view key) const;
  [[nodiscard]] std::vector<std::string> keys() const;
  [[nodiscard]] bool empty() const { return texts_.empty(); }

  /// The placeholder numbers a text holds, in order of appearance ("{1} of {0}": 1, 0); a lone
  /// "{" or "}", or braces around anything but a number, is not a placeholder and throws
  /// std::invalid_argument saying where.
  [[nodiscard]] static std::vector<int> placeholders(std::string_view text);
  /// `text` with "{N}" replaced by args[N]; a placeholder past the arguments stays as it is.
  [[nodiscard]] static std::string format(std::string_view text,
                                          const std::vector<std::string>& args);

 private:
  std::map<std::string, std::string, std::less<>> texts_;
};

}  // namespace engine
