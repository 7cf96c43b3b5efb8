#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/string_table.h"
#include "engine/core/module.h"

namespace engine {

class Engine;

/// The string table the screens take their words from: a service of the engine it is added to
/// (engine::Runtime adds one), with no hooks of its own. Code and labels look words up by key
/// each time they draw, so a table put in place with use() shows at once on everything on the
/// screen.
class Strings final : public Module {
 public:
  /// `engine`'s string table; for an engine that has none (a bare engine in a test) an empty
  /// one that never changes, so that every word there is its fallback.
  [[nodiscard]] static const Strings& of(const Engine& engine);

  /// The table texts come from from now on; `code` names its language ("de").
  void use(StringTable table, std::string code);
  [[nodiscard]] const StringTable& table() const { return table_; }
  [[nodiscard]] const std::string& code() const { return code_; }
  /// The text of `key` in the table; `fallback` when the table has none.
  [[nodiscard]] std::string_view text(std::string_view key, std::string_view fallback) const;
  /// The text of `key`, or the key itself when the table has none (a missing word shows).
  [[nodiscard]] std::string_view text(std::string_view key) const { return text(key, key); }
  /// text(key) with its placeholders filled: format("result.best", {"120"}) is "Best 120".
  [[nodiscard]] std::string format(std::string_view key,
                                   const std::vector<std::string>& args) const;
  /// Counts the tables put in place, so a screen that keeps words can tell when to look again.
  [[nodiscard]] unsigned generation() const { return generation_; }

 private:
  StringTable table_;
  std::string code_;
  unsigned generation_ = 0;
};

}  // namespace engine
