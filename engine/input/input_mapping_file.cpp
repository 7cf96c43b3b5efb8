/*
 * Turns the JSON text of an input mapping into an InputMapping, or throws InputMappingError with
 * one message that names the file and, where there is one, the field. A path goes through
 * readInputMapping, which loads the text under a size limit and passes it to parseInputMapping;
 * that parses it and hands the tree to MappingReader. The reader walks the tree from the top and
 * builds a dotted field path on the way down. The first problem ends the read, so a caller never
 * gets a half-filled mapping.
 */
#include "engine/input/input_mapping_file.h"

#include <nlohmann/json.hpp>

#include "engine/base/json_text.h"
#include "engine/base/regular_file.h"
#include "engine/base/text_escape.h"
#include "engine/input/keys.h"

namespace engine {
namespace {

using json = nlohmann::ordered_json;

// The mapping is under a kilobyte; a file far larger than this is not one.
constexpr std::size_t kMaxMappingBytes = 1 << 20;

class MappingReader {
 public:
  // The label must come already escaped, because fail() puts it into messages as it is.
  explicit MappingReader(const std::string& label) : label_(label) {}

  // Both fields may be absent: "{}" gives an empty mapping, not InputMapping::defaults(). An
  // unknown field is an error, so a slip such as "button" is reported instead of silently dropping
  // the buttons.
  InputMapping read(const json& root) const {
    if (!root.is_object()) fail("", "expected an object with \"buttons\" and \"axes\"");
    InputMapping m;
    for (const auto& [field, value] : root.items()) {
      if (field == "buttons") {
        readButtons(value, m);
      } else if (field == "axes") {
        readAxes(value, m);
      } else {
        fail(field, "unknown field (expected \"buttons\" or \"axes\")");
      }
    }
    return m;
  }

  // With label "input.json", field "buttons.Jump[1]" and reason "expected a key name" the message
  // is "input.json: buttons.Jump[1]: expected a key name"; an empty field drops the middle part.
  // Since this never returns, callers go on after a check without an else.
  [[noreturn]] void fail(const std::string& field, const std::string& reason) const {
    throw InputMappingError(label_ + ": " + (field.empty() ? "" : field + ": ") + reason);
  }

 private:
  void readButtons(const json& j, InputMapping& m) const {
    if (!j.is_object()) fail("buttons", "expected an object of button names");
    for (const auto& [name, keys] : j.items()) {
      // The escaped name is for messages only; the mapping stores the name as the file has it.
      const std::string field = "buttons." + escaped(name);
      if (name.empty()) fail(field, "a button needs a name");
      m.buttons.push_back({name, readKeys(keys, field)});
    }
  }

  void readAxes(const json& j, InputMapping& m) const {
    if (!j.is_object()) fail("axes", "expected an object of axis names");
    for (const auto& [name, entry] : j.items()) {
      const std::string field = "axes." + escaped(name);
      if (name.empty()) fail(field, "an axis needs a name");
      if (!entry.is_object())
        fail(field, "expected an object with \"negative\", \"positive\", \"pad\", \"invertPad\"");
      // Starts afresh for each entry, so a field the file leaves out keeps its default: no keys,
      // no pad axes, invertPad false.
      InputMapping::Axis axis;
      axis.name = name;
      for (const auto& [key, value] : entry.items()) {
        const std::string sub = field + "." + escaped(key);
        if (key == "negative") {
          axis.negative = readKeys(value, sub);
        } else if (key == "positive") {
          axis.positive = readKeys(value, sub);
        } else if (key == "pad") {
          axis.padAxes = readPadAxes(value, sub);
        } else if (key == "invertPad") {
          // The type is checked before get<bool>(), which throws the JSON library's own exception
          // on a mismatch; the reader runs outside parseInputMapping's try block, so that
          // exception would escape unconverted.
          if (!value.is_boolean()) fail(sub, "expected true or false");
          axis.invertPad = value.get<bool>();
        } else {
          fail(sub,
               "unknown field (expected \"negative\", \"positive\", \"pad\" or \"invertPad\")");
        }
      }
      m.axes.push_back(std::move(axis));
    }
  }

  // Keeps the list's order and any repeats, and accepts an empty list. One unknown name rejects
  // the whole mapping.
  std::vector<Key> readKeys(const json& j, const std::string& field) const {
    if (!j.is_array()) fail(field, "expected a list of key names");
    std::vector<Key> keys;
    for (std::size_t i = 0; i < j.size(); ++i) {
      // The index counts from 0: a bad second key of Submit is reported at "buttons.Submit[1]".
      const std::string at = field + "[" + std::to_string(i) + "]";
      if (!j[i].is_string()) fail(at, "expected a key name");
      const auto k = keyFromName(j[i].get<std::string>());
      if (!k) fail(at, "unknown key " + quote(j[i].get<std::string>()));
      keys.push_back(*k);
    }
    return keys;
  }

  std::vector<PadAxis> readPadAxes(const json& j, const std::string& field) const {
    if (!j.is_array()) fail(field, "expected a list of pad axis names");
    std::vector<PadAxis> axes;
    for (std::size_t i = 0; i < j.size(); ++i) {
      const std::string at = field + "[" + std::to_string(i) + "]";
      if (!j[i].is_string()) fail(at, "expected a pad axis name");
      const auto a = padAxisFromName(j[i].get<std::string>());
      if (!a) fail(at, "unknown pad axis " + quote(j[i].get<std::string>()) + " (leftx or lefty)");
      axes.push_back(*a);
    }
    return axes;
  }

  // A reference, so the label string must outlive the reader.
  const std::string& label_;
};

}  // namespace

InputMapping parseInputMapping(std::string_view text, const std::string& label) {
  const std::string where = escaped(label, kMessageLength);
  json root;
  try {
    // The checked parse refuses deep nesting and numbers past a double, and says why in one
    // line. Buttons and axes keep the file's order, which only the ordered tree has: the text,
    // now known to be fit, is read once more as one.
    (void)parseJson(text);
    root = json::parse(text);
  } catch (const JsonTextError& e) {
    throw InputMappingError(where + ": " + e.what());
  } catch (const json::exception& e) {
    throw InputMappingError(where + ": " + escaped(e.what(), kMessageLength));
  }
  return MappingReader(where).read(root);
}

// Read failures of the file come out as InputMappingError too, so a caller has one type to catch.
InputMapping readInputMapping(const std::filesystem::path& file) {
  std::string text;
  try {
    text = readRegularFile(file, kMaxMappingBytes);
  } catch (const FileReadError& e) {
    if (e.kind() == FileReadError::Kind::missing)
      throw InputMappingError(escaped(file.string(), kMessageLength) +
                              ": cannot open the input mapping");
    throw InputMappingError(e.what());
  }
  // The path goes in unescaped, since parseInputMapping escapes its label itself; doing it here as
  // well would escape it twice.
  return parseInputMapping(text, file.string());
}

}  // namespace engine
