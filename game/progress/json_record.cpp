#include "game/progress/json_record.h"

#include <climits>
#include <cstddef>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/base/json_text.h"
#include "engine/base/text_escape.h"
#include "game/progress/xml_helper.h"

namespace game {
namespace {

using json = nlohmann::json;

/// How much of a field's path ("levels.7.best") a message shows: so many keys and array
/// places, then "...", and never more than so many bytes.
constexpr std::size_t kPathParts = 6;
constexpr std::size_t kPathLength = 100;

/// Goes over the text once more, as the parser does (a SAX pass builds nothing, so it stops
/// where it likes), keeping the keys and array places that lead to where it is, to name the
/// field in which the parser's fault stands: the array or object that opens one level too
/// many, or the number past a double's range.
class FaultPlace final {
 public:
  bool found = false;
  std::string path;   ///< "levels.7.best", "window.x[0]"; empty: the top of the file
  std::string token;  ///< the number's text, for a number past range

  bool null() { return value(); }
  bool boolean(bool /*unused*/) { return value(); }
  bool number_integer(json::number_integer_t /*unused*/) { return value(); }
  bool number_unsigned(json::number_unsigned_t /*unused*/) { return value(); }
  bool number_float(json::number_float_t /*unused*/, const json::string_t& /*unused*/) {
    return value();
  }
  bool string(json::string_t& /*unused*/) { return value(); }
  bool binary(json::binary_t& /*unused*/) { return value(); }
  bool start_object(std::size_t /*unused*/) { return open(true); }
  bool start_array(std::size_t /*unused*/) { return open(false); }
  bool end_object() { return close(); }
  bool end_array() { return close(); }
  bool key(json::string_t& name) {
    // Only as much as a message quotes: a key may be most of the file.
    if (!open_.empty()) open_.back().key.assign(name, 0, engine::kQuotedLength + 1);
    return true;
  }
  bool parse_error(std::size_t /*position*/, const std::string& lastToken,
                   const json::exception& /*unused*/) {
    (void)value();
    stop();
    token = lastToken;
    return false;
  }

 private:
  struct Open {
    bool object = false;
    std::string key;         ///< in an object: the key of the value being read
    std::size_t values = 0;  ///< in an array: how many values have begun
  };

  /// A value begins: in an array, the next place.
  bool value() {
    if (!open_.empty() && !open_.back().object) ++open_.back().values;
    return true;
  }
  bool open(bool object) {
    (void)value();
    if (open_.size() >= static_cast<std::size_t>(engine::kMaxJsonNesting)) {
      stop();
      return false;
    }
    open_.push_back({object, {}, 0});
    return true;
  }
  bool close() {
    if (!open_.empty()) open_.pop_back();
    return true;
  }
  void stop() {
    found = true;
    std::size_t parts = 0;
    for (const Open& o : open_) {
      if (++parts > kPathParts) {
        path += "...";
        break;
      }
      if (o.object)
        path += (path.empty() ? "" : ".") + engine::escaped(o.key);
      else
        path += "[" + std::to_string(o.values - 1) + "]";
    }
    path = engine::escaped(path, kPathLength);
  }

  std::vector<Open> open_;
};

/// The line for a text the engine's parser refused for its depth or for a number, naming the
/// field where (the parser itself does not say which).
std::string describedFault(std::string_view bytes, const engine::JsonTextError& err) {
  FaultPlace place;
  try {
    (void)json::sax_parse(bytes, &place);
  } catch (const std::exception&) {
    place.found = false;
  }
  if (!place.found) return engine::escaped(err.what(), 2 * kPathLength);
  if (err.kind() == engine::JsonTextError::Kind::number)
    return (place.path.empty() ? std::string("the file") : place.path) + " is " +
           engine::escaped(place.token) + ", a number too large to read";
  return (place.path.empty() ? std::string() : place.path + ": ") + err.what();
}

}  // namespace

void damagedRecord(std::string_view label, const std::string& what) {
  throw XmlError(std::string(label) + ": " + what, XmlError::Kind::Damaged);
}

json parseJsonRecord(std::string_view bytes, std::string_view label, int newestVersion) {
  json doc;
  try {
    // Nesting is refused while parsing, before anything (a message's description, a copy, the
    // destructor) walks the tree.
    doc = engine::parseJson(bytes);
  } catch (const engine::JsonTextError& err) {
    if (err.kind() == engine::JsonTextError::Kind::syntax)
      damagedRecord(label, "not valid JSON at byte " + std::to_string(err.byte()));
    damagedRecord(label, describedFault(bytes, err));
  } catch (const json::exception& err) {
    damagedRecord(label, engine::escaped(err.what(), 2 * kPathLength));
  }
  if (!doc.is_object()) damagedRecord(label, "expected an object at the top");
  const auto version = doc.find("version");
  if (version == doc.end()) damagedRecord(label, "version is missing");
  const std::string known = std::to_string(newestVersion);
  const std::optional<int> v = wholeInt(*version);
  if (!v || *v < 1)
    damagedRecord(label, "version is " + described(*version) +
                             ", expected a whole number from 1 to " + known);
  // A later build's file: rewriting it as this version would drop what this build does not know.
  if (*v > newestVersion)
    damagedRecord(label, "version is " + std::to_string(*v) + ", this game knows up to " + known);
  return doc;
}

std::string described(const json& value) {
  switch (value.type()) {
    case json::value_t::object:
      return "an object";
    case json::value_t::array:
      return "an array";
    case json::value_t::string:
      return "\"" + engine::escaped(value.get_ref<const std::string&>()) + "\"";
    case json::value_t::boolean:
      return value.get<bool>() ? "true" : "false";
    case json::value_t::null:
      return "null";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
    case json::value_t::number_float:
      return engine::escaped(value.dump());
    case json::value_t::binary:
      return "binary data";
    case json::value_t::discarded:
      break;
  }
  return "nothing";
}

int wholeField(const json& parent, const char* key, std::string_view label,
               const std::string& place, int least, int most) {
  const auto it = parent.find(key);
  const std::string where = place.empty() ? key : place + "." + key;
  if (it == parent.end()) damagedRecord(label, where + " is missing");
  const std::optional<int> n = it->is_number_integer() ? wholeInt(*it) : std::nullopt;
  if (!n || *n < least || *n > most)
    damagedRecord(label, where + " is " + described(*it) + ", expected a whole number from " +
                             std::to_string(least) + " to " + std::to_string(most));
  return *n;
}

std::optional<int> wholeInt(const json& value) {
  if (value.is_number_unsigned()) {
    // get<long long> of an unsigned value past LLONG_MAX wraps: 2^64 - 1 would read as -1.
    const auto u = value.get<json::number_unsigned_t>();
    if (u > static_cast<json::number_unsigned_t>(INT_MAX)) return std::nullopt;
    return static_cast<int>(u);
  }
  if (value.is_number_integer()) {
    const auto i = value.get<json::number_integer_t>();
    if (i < INT_MIN || i > INT_MAX) return std::nullopt;
    return static_cast<int>(i);
  }
  return std::nullopt;
}

}  // namespace game
