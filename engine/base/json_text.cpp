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
/// The builder is not told where it is, so the text is walked again once it failed.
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

/// Builds the value with the library's own tree builder, counting how deep arrays and objects
/// stand and showing each key to `onKey` first. (The library's parser callback would do the
/// same but rescans every earlier sibling each time an object closes.)
class LimitedBuilder {
 public:
  LimitedBuilder(json& result, std::string_view text,
                 const std::function<void(const std::string&)>& onKey)
      : dom_(result), text_(text), onKey_(onKey) {}

  bool null() { return dom_.null(); }
  bool boolean(bool value) { return dom_.boolean(value); }
  bool number_integer(json::number_integer_t value) { return dom_.number_integer(value); }
  bool number_unsigned(json::number_unsigned_t value) { return dom_.number_unsigned(value); }
  bool number_float(json::number_float_t value, const std::string& digits) {
    return dom_.number_float(value, digits);
  }
  bool string(std::string& value) { return dom_.string(value); }
  bool binary(json::binary_t& value) { return dom_.binary(value); }
  bool start_object(std::size_t elements) {
    enter();
    return dom_.start_object(elements);
  }
  bool key(std::string& name) {
    if (onKey_) onKey_(name);
    return dom_.key(name);
  }
  bool end_object() {
    --depth_;
    return dom_.end_object();
  }
  bool start_array(std::size_t elements) {
    enter();
    return dom_.start_array(elements);
  }
  bool end_array() {
    --depth_;
    return dom_.end_array();
  }
  template <class Exception>
  bool parse_error(std::size_t position, const std::string& token, const Exception& e) {
    return dom_.parse_error(position, token, e);  // throws it
  }

 private:
  void enter() {
    if (depth_ >= kMaxJsonNesting) {
      const auto [at, byte] = tooDeepAt(text_);
      throw JsonTextError(
          JsonTextError::Kind::tooDeep,
          at + "arrays and objects nest deeper than " + std::to_string(kMaxJsonNesting) + " levels",
          byte);
    }
    ++depth_;
  }

  nlohmann::detail::json_sax_dom_parser<json> dom_;
  std::string_view text_;
  const std::function<void(const std::string&)>& onKey_;
  int depth_ = 0;  // arrays and objects open around the current event
};

}  // namespace

json parseJson(std::string_view text, const std::function<void(const std::string&)>& onKey) {
  json result;
  LimitedBuilder builder(result, text, onKey);
  try {
    json::sax_parse(text, &builder);
    return result;
  } catch (const json::parse_error& e) {
    throw JsonTextError(JsonTextError::Kind::syntax, reasonOf(e), e.byte);
  } catch (const json::exception& e) {
    // A number too large for a double (out_of_range 406), and whatever else the library throws.
    throw JsonTextError(JsonTextError::Kind::number, reasonOf(e), 0);
  }
}

}  // namespace engine
