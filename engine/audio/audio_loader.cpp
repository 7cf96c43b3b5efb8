#include "engine/audio/audio_loader.h"

#include <memory>
#include <string>

#include "engine/assets/asset_library.h"
#include "engine/audio/sound_recipe.h"
#include "engine/audio/synthesizer.h"
#include "engine/core/scene.h"

namespace engine {

void addAudioLoader(AssetLibrary& assets, std::filesystem::path soundsDir, int sampleRate) {
  assets.addLoader<AudioClip>([dir = std::move(soundsDir), sampleRate](
                                  const std::string& name) -> std::shared_ptr<const AudioClip> {
    // A name is a file in the sounds folder, not a path that could wander out of it.
    if (name.empty() || name.find_first_of("/\\") != std::string::npos || name == "." ||
        name == "..")
      throw SceneError("'" + name + "' is not a sound name");
    const auto path = dir / (name + ".json");
    return std::make_shared<const AudioClip>(synthesize(loadSoundRecipe(path), name, sampleRate));
  });
}

}  // namespace engine
