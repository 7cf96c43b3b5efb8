/*
 * Reads a sound effect's JSON text into a SoundRecipe and refuses what does not fit.
 * loadSoundRecipe reads the file and passes the text to parseSoundRecipe, which checks the list of
 * layers and then has readLayer check each entry, giving it a path such as "layers[0]" for error
 * messages. Code after a call to fail counts on it not returning, as iterators are used right
 * after the check.
 */
#include "engine/audio/sound_recipe.h"

#include <cmath>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/audio/recipe_reader.h"
#include "engine/core/scene.h"

namespace engine {
namespace {

using nlohmann::json;
using recipe::kCurves;
using recipe::kWaves;
using recipe::RecipeReader;

SoundLayer readLayer(const RecipeReader& r, const json& j, const std::string& at) {
  if (!j.is_object()) r.fail(at, "expected an object");
  r.onlyFields(j, at, {"wave", "frequency", "envelope", "volume", "start"});
  SoundLayer l;

  const auto wave = j.find("wave");
  if (wave == j.end()) r.fail(RecipeReader::join(at, "wave"), "missing");
  l.wave = r.choice(*wave, RecipeReader::join(at, "wave"), "wave", kWaves);

  constexpr float kMinHz = 1, kMaxHz = 22050;
  // Noise falls back to the highest rate, its brightest sound. Other waves must give a frequency,
  // which is what the NaN default stands for.
  const float defaultHz = l.wave == Wave::Noise ? kMaxHz : std::nanf("");
  const std::string freqAt = RecipeReader::join(at, "frequency");
  const auto freq = j.find("frequency");
  // An object sweeps and needs both ends. Anything else, a missing field included, goes to the
  // number branch below, where start and end get the same pitch.
  if (freq != j.end() && freq->is_object()) {
    r.onlyFields(*freq, freqAt, {"start", "end", "curve"});
    l.startHz = r.number(*freq, freqAt, "start", std::nanf(""), kMinHz, kMaxHz);
    l.endHz = r.number(*freq, freqAt, "end", std::nanf(""), kMinHz, kMaxHz);
    if (const auto curve = freq->find("curve"); curve != freq->end())
      l.curve = r.choice(*curve, RecipeReader::join(freqAt, "curve"), "curve", kCurves);
  } else {
    l.startHz = l.endHz = r.number(j, at, "frequency", defaultHz, kMinHz, kMaxHz);
  }

  const std::string envAt = RecipeReader::join(at, "envelope");
  const auto env = j.find("envelope");
  if (env == j.end()) r.fail(envAt, "missing");
  if (!env->is_object()) r.fail(envAt, "expected an object");
  r.onlyFields(*env, envAt, {"attack", "decay", "sustain", "release", "length"});
  constexpr float kMax = SoundRecipe::kMaxSeconds;
  l.length = r.number(*env, envAt, "length", std::nanf(""), 0, kMax);
  // The range lets 0 through, so it is refused here: LayerVoice::render divides by the length.
  if (l.length <= 0) r.fail(RecipeReader::join(envAt, "length"), "must be greater than 0");
  // Attack, decay and release are not compared with the length; envelopeAt copes with ramps that
  // overlap or are cut short.
  l.attack = r.number(*env, envAt, "attack", l.attack, 0, kMax);
  l.decay = r.number(*env, envAt, "decay", l.decay, 0, kMax);
  l.sustain = r.number(*env, envAt, "sustain", l.sustain, 0, 1);
  l.release = r.number(*env, envAt, "release", l.release, 0, kMax);

  l.volume = r.number(j, at, "volume", l.volume, 0, 1);
  l.start = r.number(j, at, "start", l.start, 0, kMax);
  // Start and length may each be in range and still run over together: 6 + 5 would end at 11 s.
  if (l.start + l.length > kMax)
    r.fail(RecipeReader::join(at, "start"), "the layer ends after the longest sound allowed (10 s)");
  return l;
}

}  // namespace

SoundRecipe parseSoundRecipe(std::string_view text, const std::string& file) {
  const json root = recipe::parseRecipeJson(text, file);
  if (!root.is_object())
    throw SceneError(escaped(file, kMessageLength) + ": expected a JSON object with \"layers\"");
  const RecipeReader reader(file);
  reader.onlyFields(root, "", {"layers"});
  const auto layers = root.find("layers");
  if (layers == root.end()) reader.fail("layers", "missing");
  if (!layers->is_array()) reader.fail("layers", "expected an array");
  if (layers->empty()) reader.fail("layers", "needs at least one layer");
  // Checked before the loop, so an overlong list is refused without reading its layers.
  if (layers->size() > SoundRecipe::kMaxLayers)
    reader.fail("layers", "more than " + std::to_string(SoundRecipe::kMaxLayers) + " layers");
  SoundRecipe recipe;
  for (std::size_t i = 0; i < layers->size(); ++i)
    recipe.layers.push_back(readLayer(reader, (*layers)[i], "layers[" + std::to_string(i) + "]"));
  return recipe;
}

SoundRecipe loadSoundRecipe(const std::filesystem::path& path) {
  return parseSoundRecipe(recipe::readRecipeText(path, "sound recipe"), path.string());
}

}  // namespace engine
