/*
 * Swaps the shared string table and looks texts up in it, raising the generation on each swap or
 * reset.
 */
#include "engine/assets/strings.h"

#include <utility>

namespace engine {

void Strings::use(StringTable table, std::string code) {
  table_ = std::move(table);
  code_ = std::move(code);
  ++generation_;
}

std::string_view Strings::text(std::string_view key, std::string_view fallback) {
  const std::string* t = table_.find(key);
  // A view of a found text points into the table, so do not keep it across use() or reset().
  return t ? std::string_view(*t) : fallback;
}

std::string Strings::format(std::string_view key, const std::vector<std::string>& args) {
  return StringTable::format(text(key), args);
}

void Strings::reset() {
  table_ = {};
  code_.clear();
  ++generation_;
}

}  // namespace engine
