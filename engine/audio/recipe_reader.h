#pragma once

// Shared by the sound and song recipe parsers: reads one recipe file and walks it knowing where
// it is, so every error names the file and the field in one line.

#include <cmath>
#include <cstddef>
#include <filesystem>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>

#include "engine/base/json_text.h"
#include "engine/audio/sound_recipe.h"
#include "engine/base/regular_file.h"
#include "engine/core/scene.h"
#include "engine/base/text_escape.h"

namespace engine::recipe {

using nlohmann::json;

inline constexpr std::pair<const char*, Wave> kWaves[] = {{"sine", Wave::Sine},
                                                   {"square", Wave::Square},
                                                   {"triangle", Wave::Triangle},
                                                   {"saw", Wave::Saw},
                                                   {"noise", Wave::Noise}};
inline constexpr std::pair<const char*, SweepCurve> kCurves[] = {{"linear", SweepCurve::Linear},
                                                          {"exponential", SweepCurve::Exponential}};

/// A recipe is a page of JSON; a file far larger than that is not one.
inline constexpr std::size_t kMaxRecipeBytes = 1 << 20;

/// The text of the recipe file at `path`; `kind` ("sound recipe") names what was looked for
/// when there is nothing there. A FIFO, a folder or a file past the limit is refused unread.
[[nodiscard]] inline std::string readRecipeText(const std::filesystem::path& path,
                                                const char* kind) {
  try {
    return readRegularFile(path, kMaxRecipeBytes);
  } catch (const FileReadError& e) {
    if (e.kind() == FileReadError::Kind::missing)
      throw SceneError(escaped(path.string(), kMessageLength) + ": no such " + kind);
    throw SceneError(e.what());
  }
}

/// `text` as JSON, nesting and numbers checked while it is parsed; `file` names it in errors.
[[nodiscard]] inline nlohmann::json parseRecipeJson(std::string_view text,
                                                    const std::string& file) {
  try {
    return parseJson(text);
  } catch (const JsonTextError& e) {
    const std::string why = e.kind() == JsonTextError::Kind::syntax
                                ? std::string("not valid JSON: ") + e.what()
                                : std::string(e.what());
    throw SceneError(escaped(file, kMessageLength) + ": " + why);
  }
}

class RecipeReader {
 public:
  explicit RecipeReader(const std::string& file) : file_(escaped(file, kMessageLength)) {}

  [[noreturn]] void fail(const std::string& field, const std::string& what) const {
    throw SceneError(file_ + ": field '" + field + "': " + what);
  }

  // Typos in field names would otherwise be ignored silently and the sound would be wrong.
  void onlyFields(const json& j, const std::string& at,
                  std::initializer_list<std::string_view> known) const {
    for (const auto& [key, value] : j.items()) {
      bool ok = false;
      for (std::string_view k : known) ok = ok || key == k;
      if (!ok) fail(join(at, key), "unknown field");
    }
  }

  [[nodiscard]] float number(const json& parent, const std::string& at, const char* key,
                             float fallback, float lo, float hi) const {
    const auto it = parent.find(key);
    const std::string field = join(at, key);
    if (it == parent.end()) {
      if (std::isnan(fallback)) fail(field, "missing");
      return fallback;
    }
    if (!it->is_number()) fail(field, "expected a number, got " + shown(*it));
    const double v = it->get<double>();
    if (!std::isfinite(v) || v < lo || v > hi) {
      std::ostringstream range;
      range << "must be between " << lo << " and " << hi << ", got " << shown(*it);
      fail(field, range.str());
    }
    return static_cast<float>(v);
  }

  // One of a few names, listed in the error so the author sees the choices.
  template <class E, std::size_t N>
  [[nodiscard]] E choice(const json& j, const std::string& field, const char* what,
                         const std::pair<const char*, E> (&names)[N]) const {
    if (!j.is_string()) fail(field, "expected a string, got " + shown(j));
    const auto& s = j.get_ref<const std::string&>();
    std::string all;
    for (const auto& [name, value] : names) {
      if (s == name) return value;
      all += all.empty() ? name : std::string(", ") + name;
    }
    fail(field, "unknown " + std::string(what) + " " + quote(s) + " (" + all + ")");
  }

  /// `at` and then `key`, a key from the file made fit for a message.
  [[nodiscard]] static std::string join(const std::string& at, std::string_view key) {
    return at.empty() ? escaped(key) : at + "." + escaped(key);
  }

  /// The start of a value from the file, for a message; a long string or array is cut short.
  [[nodiscard]] static std::string shown(const json& j) {
    return escaped(j.dump(-1, ' ', false, json::error_handler_t::replace));
  }

 private:
  std::string file_;
};

}  // namespace engine::recipe
