#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/string_table.h"

namespace engine {

/// The string table the screens take their words from, kept for the whole run (static only).
/// Code and labels look words up by key each time they draw, so a table put in place with use()
/// shows at once on everything on the screen.
class Strings final {
 public:
  /// The table texts come from from now on; `code` names its language ("de").
  static void use(StringTable table, std::string code);
  [[nodiscard]] static const StringTable& table() { return table_; }
  [[nodiscard]] static const std::string& code() { return code_; }
  /// The text of `key` in the table; `fallback` when the table has none.
  [[nodiscard]] static std::string_view text(std::string_view key, std::string_view fallback);
  /// The text of `key`, or the key itself when the table has none (a missing word shows).
  [[nodiscard]] static std::string_view text(std::string_view key) { return text(key, key); }
  /// text(key) with its placeholders filled: format("result.best", {"120"}) is "Best 120".
  [[nodiscard]] static std::string format(std::string_view key,
                                          const std::vector<std::string>& args);
  /// Counts the tables put in place, so a screen that keeps words can tell when to look again.
  [[nodiscard]] static unsigned generation() { return generation_; }

  /// As in a fresh process: no table.
  static void reset();

 private:
  static inline StringTable table_;
  static inline std::string code_;
  static inline unsigned generation_ = 0;
};

}  // namespace engine
