#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/song_recipe.h"
#include "engine/audio/sound_recipe.h"

namespace engine {

/// Loudest sample a synthesised clip may have, as a fraction of full scale: a mix that would
/// go above it is scaled down, so layers can be stacked without clipping.
inline constexpr float kSynthPeak = 0.89f;  // about -1 dBFS

/// One sample of a mix as 16-bit PCM, after `gain`, clipped to full scale.
[[nodiscard]] std::int16_t pcmSample(float mixed, float gain);

/// Envelope level of a layer `t` seconds after it starts (0 outside the layer). Attack and
/// release are never shorter than a couple of milliseconds: an instant edge clicks.
[[nodiscard]] float envelopeAt(const SoundLayer& layer, float t);

/// One layer sounding from its start, rendered a piece at a time: pieces of any sizes add up to
/// the same samples as one whole render.
class LayerVoice {
 public:
  /// `seed` drives the layer's noise. The layer is copied.
  LayerVoice(const SoundLayer& layer, std::uint32_t seed, int sampleRate);
  /// Adds the next `count` samples of the layer to `out`.
  void render(float* out, std::size_t count);

 private:
  SoundLayer layer_;
  double rate_;
  std::uint32_t noise_;
  float held_ = 0, target_ = 0;
  double phase_ = 0;    // in cycles, 0..1
  std::size_t at_ = 0;  // samples rendered so far
};

/// Adds one layer, from its start, to `out` (`count` samples); `seed` drives its noise.
void renderLayer(const SoundLayer& layer, std::uint32_t seed, int sampleRate, float* out,
                 std::size_t count);

/// Renders a recipe: every layer mixed at its offset, scaled down when the sum would go above
/// kSynthPeak.
[[nodiscard]] AudioClip synthesize(const SoundRecipe& recipe, std::string name,
                                   int sampleRate = AudioClip::kDefaultSampleRate);

/// Renders a song as one loop of exactly its bars: notes that ring past the end wrap round to
/// the start, so the last sample leads into the first. Scaled to peak at kSynthPeak. All at
/// once: SongRender does the same a piece at a time.
[[nodiscard]] AudioClip synthesizeSong(const SongRecipe& song, std::string name,
                                       int sampleRate = AudioClip::kDefaultSampleRate);

}  // namespace engine
