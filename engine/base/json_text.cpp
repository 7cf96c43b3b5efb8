#include "engine/base/json_text.h"

#include "engine/base/text_escape.h"

namespace engine {
namespace {

using json = nlohmann::json;

/// The library's message without its "[json.exception.parse_error.101] " prefix, escaped and
/// cut short (a number's digits can run on for the whole file).
std::string reasonOf(const json::exception& e) {
  std::string what = e.what();
  if (const auto p = what.find("] "); p != std::string::npos) what = what.substr(p + 2);
  return escaped(what, kMessageLength);
}

/// Where the bracket that opens one level too many stands: "at line L, column C", and its byte.
/// The parser's callback is not told where it is, so the text is walked again once it failed.
std::pair<std::string, std::size_t> tooDeepAt(std::string_view text) {
  int depth = 0;
  std::size_t line = 1, column = 0;
  bool inString = false, escape = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    ++column;
    if (c == '\n') {
      ++line;
      column = 0;
    } else if (inString) {
      if (escape)
        escape = false;
      else if (c == '\\')
        escape = true;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxJsonNesting)
        return {"at line " + std::to_string(line) + ", column " + std::to_string(column) + ": ",
                i + 1};
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return {{}, 0};
}

}  // namespace

json parseJson(std::string_view text, const std::function<void(const std::string&)>& onKey) {
  const auto limits = [&](int depth, json::parse_event_t event, json& parsed) {
    if ((event == json::parse_event_t::object_start || event == json::parse_event_t::array_start) &&
        depth >= kMaxJsonNesting) {
      const auto [at, byte] = tooDeepAt(text);
      throw JsonTextError(
          JsonTextError::Kind::tooDeep,
          at + "arrays and objects nest deeper than " + std::to_string(kMaxJsonNesting) + " levels",
          byte);
    }
    if (onKey && event == json::parse_event_t::key) onKey(parsed.get<std::string>());
    return true;
  };
  try {
    return json::parse(text, limits);
  } catch (const json::parse_error& e) {
    throw JsonTextError(JsonTextError::Kind::syntax, reasonOf(e), e.byte);
  } catch (const json::exception& e) {
    // A number too large for a double (out_of_range 406), and whatever else the library throws.
    throw JsonTextError(JsonTextError::Kind::number, reasonOf(e), 0);
  }
}

}  // namespace engine
