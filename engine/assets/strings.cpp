/*
 * Looks up words in the current table and falls back when a key is missing; use() swaps the table
 * and its code together and raises the generation.
 */
#include "engine/assets/strings.h"

#include <utility>

#include "engine/core/engine.h"

namespace engine {

const Strings& Strings::of(const Engine& engine) {
  if (const auto* own = engine.module<Strings>()) return *own;
  static const Strings kNone;  // constant: nothing is ever put in it
  return kNone;
}

void Strings::use(StringTable table, std::string code) {
  table_ = std::move(table);
  code_ = std::move(code);
  ++generation_;
}

// The view points into the table or at the caller's fallback, so don't keep it past a use() or the
// fallback's life.
std::string_view Strings::text(std::string_view key, std::string_view fallback) const {
  const std::string* t = table_.find(key);
  return t ? std::string_view(*t) : fallback;
}

std::string Strings::format(std::string_view key, const std::vector<std::string>& args) const {
  return StringTable::format(text(key), args);
}

}  // namespace engine
