// Feeds arbitrary bytes to the sound-recipe reader: it must either read a recipe or throw
// SceneError in one line, and every recipe it reads renders (at a low rate, to stay quick) to
// a clip no longer than the longest sound allowed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/audio/sound_recipe.h"
#include "engine/audio/synthesizer.h"
#include "engine/core/scene.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  engine::SoundRecipe recipe;
  try {
    recipe = engine::parseSoundRecipe(text, "fuzz.json");
  } catch (const engine::SceneError& e) {
    if (std::string_view(e.what()).find('\n') != std::string_view::npos) std::abort();
    return 0;
  }
  if (recipe.layers.empty() || recipe.layers.size() > engine::SoundRecipe::kMaxLayers) std::abort();
  const engine::AudioClip clip = engine::synthesize(recipe, "fuzz", 500);
  if (clip.duration() > engine::SoundRecipe::kMaxSeconds + 0.01f) std::abort();
  return 0;
}
