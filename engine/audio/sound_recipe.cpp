#include "engine/audio/sound_recipe.h"

#include <cmath>
#include <fstream>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <sstream>
#include <utility>

#include "engine/core/scene.h"

namespace engine {
namespace {

using nlohmann::json;

constexpr std::pair<const char*, Wave> kWaves[] = {{"sine", Wave::Sine},
                                                   {"square", Wave::Square},
                                                   {"triangle", Wave::Triangle},
                                                   {"saw", Wave::Saw},
                                                   {"noise", Wave::Noise}};
constexpr std::pair<const char*, SweepCurve> kCurves[] = {{"linear", SweepCurve::Linear},
                                                          {"exponential", SweepCurve::Exponential}};

// Walks one recipe file, knowing where it is so every error names the file and the field.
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

  SoundLayer layer(const json& j, const std::string& at) const {
    if (!j.is_object()) fail(at, "expected an object");
    onlyFields(j, at, {"wave", "frequency", "envelope", "volume", "start"});
    SoundLayer l;

    const auto wave = j.find("wave");
    if (wave == j.end()) fail(join(at, "wave"), "missing");
    l.wave = choice(*wave, join(at, "wave"), "wave", kWaves);

    constexpr float kMinHz = 1, kMaxHz = 22050;
    const float defaultHz = l.wave == Wave::Noise ? kMaxHz : std::nanf("");
    const std::string freqAt = join(at, "frequency");
    const auto freq = j.find("frequency");
    if (freq != j.end() && freq->is_object()) {
      onlyFields(*freq, freqAt, {"start", "end", "curve"});
      l.startHz = number(*freq, freqAt, "start", std::nanf(""), kMinHz, kMaxHz);
      l.endHz = number(*freq, freqAt, "end", std::nanf(""), kMinHz, kMaxHz);
      if (const auto curve = freq->find("curve"); curve != freq->end())
        l.curve = choice(*curve, join(freqAt, "curve"), "curve", kCurves);
    } else {
      l.startHz = l.endHz = number(j, at, "frequency", defaultHz, kMinHz, kMaxHz);
    }

    const std::string envAt = join(at, "envelope");
    const auto env = j.find("envelope");
    if (env == j.end()) fail(envAt, "missing");
    if (!env->is_object()) fail(envAt, "expected an object");
    onlyFields(*env, envAt, {"attack", "decay", "sustain", "release", "length"});
    constexpr float kMax = SoundRecipe::kMaxSeconds;
    l.length = number(*env, envAt, "length", std::nanf(""), 0, kMax);
    if (l.length <= 0) fail(join(envAt, "length"), "must be greater than 0");
    l.attack = number(*env, envAt, "attack", l.attack, 0, kMax);
    l.decay = number(*env, envAt, "decay", l.decay, 0, kMax);
    l.sustain = number(*env, envAt, "sustain", l.sustain, 0, 1);
    l.release = number(*env, envAt, "release", l.release, 0, kMax);

    l.volume = number(j, at, "volume", l.volume, 0, 1);
    l.start = number(j, at, "start", l.start, 0, kMax);
    if (l.start + l.length > kMax)
      fail(join(at, "start"), "the layer ends after the longest sound allowed (10 s)");
    return l;
  }

 private:
  const std::string& file_;
};

}  // namespace

SoundRecipe parseSoundRecipe(std::string_view text, const std::string& file) {
  json root;
  try {
    root = json::parse(text);
  } catch (const json::exception& e) {  // parse errors and number overflow
    throw SceneError(file + ": not valid JSON: " + e.what());
  }
  if (!root.is_object()) throw SceneError(file + ": expected a JSON object with \"layers\"");
  const RecipeReader reader(file);
  reader.onlyFields(root, "", {"layers"});
  const auto layers = root.find("layers");
  if (layers == root.end()) reader.fail("layers", "missing");
  if (!layers->is_array()) reader.fail("layers", "expected an array");
  if (layers->empty()) reader.fail("layers", "needs at least one layer");
  SoundRecipe recipe;
  for (std::size_t i = 0; i < layers->size(); ++i)
    recipe.layers.push_back(reader.layer((*layers)[i], "layers[" + std::to_string(i) + "]"));
  return recipe;
}

SoundRecipe loadSoundRecipe(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw SceneError(path.string() + ": no such sound recipe");
  std::ostringstream text;
  text << in.rdbuf();
  return parseSoundRecipe(text.str(), path.string());
}

}  // namespace engine
