/*
 * Turns the JSON text of a language file into a checked key-to-text map and fills numbered
 * placeholders in its texts. load() reads the bytes and hands them to fromText(), which runs
 * placeholders() over each text before storing it, so one bad entry refuses the whole table.
 * format() does its own, lenient scan and throws on no malformed brace, since it may be given text
 * that never went through that check.
 */
#include "engine/assets/string_table.h"

#include <nlohmann/json.hpp>

#include "engine/base/json_text.h"
#include "engine/base/regular_file.h"
#include "engine/base/text_escape.h"

namespace engine {
namespace {

// A language file is a few kilobytes; anything far larger is not one.
constexpr std::size_t kMostBytes = 1 << 20;

std::string lineAndColumn(std::string_view bytes, std::size_t byte) {
  std::size_t line = 1, column = 1;
  for (std::size_t i = 0; i + 1 < byte && i < bytes.size(); ++i) {
    if (bytes[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace

StringTable StringTable::load(const std::filesystem::path& file) {
  std::string bytes;
  try {
    bytes = readRegularFile(file, kMostBytes);
  } catch (const FileReadError& err) {
    // Rethrown as StringTableError, so a caller has one type to catch for read and content faults
    // alike.
    throw StringTableError(err.what());
  }
  return fromText(bytes, escaped(file.string(), kMessageLength));
}

StringTable StringTable::fromText(std::string_view bytes, std::string_view label) {
  const std::string where(label);
  nlohmann::json doc;
  try {
    doc = parseJson(bytes);
  } catch (const JsonTextError& err) {
    if (err.kind() == JsonTextError::Kind::syntax)
      throw StringTableError(where + ": not valid JSON at " + lineAndColumn(bytes, err.byte()));
    throw StringTableError(where + ": " + err.what());
  }
  if (!doc.is_object()) throw StringTableError(where + ": expected an object of key to text");
  StringTable t;
  for (const auto& [key, value] : doc.items()) {
    const std::string named = where + ": key '" + escaped(key) + "': ";
    if (key.empty()) throw StringTableError(where + ": a key is empty");
    if (!value.is_string())
      throw StringTableError(named + "expected a string, got " + escaped(value.dump()));
    std::string text = value.get<std::string>();
    try {
      (void)placeholders(text);
    } catch (const std::invalid_argument& err) {
      throw StringTableError(named + err.what());
    }
    t.texts_.emplace(key, std::move(text));
  }
  return t;
}

const std::string* StringTable::find(std::string_view key) const {
  // The map's std::less<> compares a string_view directly, with no temporary string. The pointer
  // returned points into the map and lasts only as long as that entry.
  const auto it = texts_.find(key);
  return it == texts_.end() ? nullptr : &it->second;
}

std::vector<std::string> StringTable::keys() const {
  std::vector<std::string> out;
  out.reserve(texts_.size());
  for (const auto& [k, v] : texts_) out.push_back(k);
  return out;
}

std::vector<int> StringTable::placeholders(std::string_view text) {
  std::vector<int> out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '}')
      throw std::invalid_argument("a '}' at character " + std::to_string(i + 1) +
                                  " closes nothing");
    if (text[i] != '{') continue;
    const std::size_t close = text.find('}', i);
    const std::string_view inside =
        close == std::string_view::npos ? std::string_view{} : text.substr(i + 1, close - i - 1);
    // At most two digits pass, so numbers run from 0 to 99 and std::stoi can't overflow.
    if (close == std::string_view::npos || inside.empty() || inside.size() > 2 ||
        inside.find_first_not_of("0123456789") != std::string_view::npos)
      throw std::invalid_argument("the '{' at character " + std::to_string(i + 1) +
                                  " does not start a placeholder such as {0}");
    out.push_back(std::stoi(std::string(inside)));
    // Steps past the closing brace; otherwise the next turns would reach it and throw as if it
    // closed nothing.
    i = close;
  }
  return out;
}

std::string StringTable::format(std::string_view text, const std::vector<std::string>& args) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::size_t close = text[i] == '{' ? text.find('}', i) : std::string_view::npos;
    // A distance of 2 or 3 means one or two digits, the same limit as in placeholders(): in "{12}"
    // the braces are 3 apart.
    if (close != std::string_view::npos && close > i + 1 && close - i <= 3) {
      const std::string_view inside = text.substr(i + 1, close - i - 1);
      if (inside.find_first_not_of("0123456789") == std::string_view::npos) {
        const auto n = static_cast<std::size_t>(std::stoi(std::string(inside)));
        if (n < args.size()) {
          out += args[n];
          // Goes on after the placeholder, so braces inside an argument are not expanded in turn.
          i = close;
          continue;
        }
      }
    }
    out += text[i];
  }
  return out;
}

}  // namespace engine
