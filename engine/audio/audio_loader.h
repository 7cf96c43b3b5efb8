#pragma once

#include <filesystem>

#include "engine/audio/audio_clip.h"

namespace engine {

class AssetLibrary;

/// Lets `assets` load AudioClip by name: the clip "boom" is synthesised from
/// `soundsDir`/boom.json. A missing or malformed recipe throws SceneError naming the file.
void addAudioLoader(AssetLibrary& assets, std::filesystem::path soundsDir,
                    int sampleRate = AudioClip::kDefaultSampleRate);

}  // namespace engine
