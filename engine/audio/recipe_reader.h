#pragma once

// Shared by the sound and song recipe parsers: walks one recipe file and knows where it is, so
// every error names the file and the field in one line.

#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>

#include "engine/audio/sound_recipe.h"
#include "engine/core/scene.h"

namespace engine::recipe {

using nlohmann::json;

inline constexpr std::pair<const char*, Wave> kWaves[] = {{"sine", Wave::Sine},
                                                   {"square", Wave::Square},
                                                   {"triangle", Wave::Triangle},
                                                   {"saw", Wave::Saw},
                                                   {"noise", Wave::Noise}};
inline constexpr std::pair<const char*, SweepCurve> kCurves[] = {{"linear", SweepCurve::Linear},
                                                          {"exponential", SweepCurve::Exponential}};

class RecipeReader {
 public:
  explicit RecipeReader(const std::string& file) : file_(file) {}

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
    if (!it->is_number()) fail(field, "expected a number, got " + it->dump());
    const double v = it->get<double>();
    if (!std::isfinite(v) || v < lo || v > hi) {
      std::ostringstream range;
      range << "must be between " << lo << " and " << hi << ", got " << it->dump();
      fail(field, range.str());
    }
    return static_cast<float>(v);
  }

  // One of a few names, listed in the error so the author sees the choices.
  template <class E, std::size_t N>
  [[nodiscard]] E choice(const json& j, const std::string& field, const char* what,
                         const std::pair<const char*, E> (&names)[N]) const {
    if (!j.is_string()) fail(field, "expected a string, got " + j.dump());
    const auto& s = j.get_ref<const std::string&>();
    std::string all;
    for (const auto& [name, value] : names) {
      if (s == name) return value;
      all += all.empty() ? name : std::string(", ") + name;
    }
    fail(field, "unknown " + std::string(what) + " '" + s + "' (" + all + ")");
  }

  [[nodiscard]] static std::string join(const std::string& at, std::string_view key) {
    return at.empty() ? std::string(key) : at + "." + std::string(key);
  }

 private:
  const std::string& file_;
};

}  // namespace engine::recipe
