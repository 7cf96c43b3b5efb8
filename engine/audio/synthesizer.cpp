/*
 * Turns layers into samples: LayerVoice adds one layer's oscillator, bent by frequencyAt and
 * shaped by envelopeAt, to a float buffer. synthesize() mixes a recipe's layers at their offsets,
 * finds the peak and converts to 16-bit PCM. synthesizeSong() leaves the work to SongRender, which
 * builds on LayerVoice and pcmSample too. Noise seeds start from fixed values, so the same input
 * gives the same clip.
 */
#include "engine/audio/synthesizer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <utility>
#include <vector>

#include "engine/audio/song_render.h"

namespace engine {
namespace {

// Shortest attack and release, in seconds: about 88 samples at 44100 Hz. Being above 0, it also
// keeps envelopeAt from dividing by zero.
constexpr float kMinRamp = 0.002f;

float frequencyAt(const SoundLayer& l, float u) {
  if (l.startHz == l.endHz) return l.startHz;
  // From 440 to 880 Hz, u = 0.5 gives 622 Hz here and 660 on the linear path. The ratio needs both
  // ends above 0.
  if (l.curve == SweepCurve::Exponential) return l.startHz * std::pow(l.endHz / l.startHz, u);
  return l.startHz + (l.endHz - l.startHz) * u;
}

std::vector<std::int16_t> toPcm(const std::vector<float>& mix, float gain) {
  std::vector<std::int16_t> pcm(mix.size());
  for (std::size_t i = 0; i < mix.size(); ++i) pcm[i] = pcmSample(mix[i], gain);
  return pcm;
}

// Small deterministic noise source (xorshift): the same recipe always renders the same clip.
std::uint32_t firstNoise(std::uint32_t seed) { return seed ? seed : 0x9e3779b9u; }
// A state of 0 would stay 0 for good, hence the fallback in firstNoise. The result maps the 32-bit
// range to -1..1, with 2147483648 giving 0.
float nextNoise(std::uint32_t& state) {
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return static_cast<float>(state) / 2147483648.0f - 1.0f;
}

}  // namespace

std::int16_t pcmSample(float mixed, float gain) {
  const float s = std::clamp(mixed * gain, -1.0f, 1.0f);
  return static_cast<std::int16_t>(std::lround(s * 32767.0f));
}

LayerVoice::LayerVoice(const SoundLayer& layer, std::uint32_t seed, int sampleRate)
    : layer_(layer), rate_(sampleRate), noise_(firstNoise(seed)) {
  held_ = nextNoise(noise_);
  target_ = nextNoise(noise_);
}

void LayerVoice::render(float* out, std::size_t count) {
  const SoundLayer& l = layer_;
  for (std::size_t n = 0; n < count; ++n, ++at_) {
    // Time comes from the sample count, not a running sum, so piece sizes can't change it.
    const float t = static_cast<float>(static_cast<double>(at_) / rate_);
    const auto p = static_cast<float>(phase_);
    float v = 0;
    switch (l.wave) {
      case Wave::Sine:
        v = std::sin(2 * std::numbers::pi_v<float> * p);
        break;
      case Wave::Square:
        v = p < 0.5f ? 1.0f : -1.0f;
        break;
      case Wave::Triangle:
        v = 1.0f - 4.0f * std::abs(p - 0.5f);
        break;
      case Wave::Saw:
        v = 2.0f * p - 1.0f;
        break;
      // Values drawn at the layer's rate and joined by straight lines: lower rates are darker.
      case Wave::Noise:
        v = held_ + (target_ - held_) * p;
        break;
    }
    out[n] += v * envelopeAt(l, t) * l.volume;
    // Adding up phase keeps the wave unbroken while the pitch moves. At 441 Hz and a rate of
    // 44100, each sample adds 0.01, so a cycle takes 100 samples.
    phase_ += frequencyAt(l, t / l.length) / rate_;
    if (phase_ >= 1) {
      phase_ -= std::floor(phase_);
      held_ = target_;
      target_ = nextNoise(noise_);
    }
  }
}

void renderLayer(const SoundLayer& l, std::uint32_t seed, int sampleRate, float* out,
                 std::size_t count) {
  LayerVoice(l, seed, sampleRate).render(out, count);
}

float envelopeAt(const SoundLayer& l, float t) {
  if (t < 0 || t >= l.length) return 0;
  const float attack = std::max(l.attack, kMinRamp);
  const float release = std::max(l.release, kMinRamp);
  // With attack 0.01, decay 0.1 and sustain 0.6, t = 0.06 is midway through the decay and gives
  // level 0.8. When decay is 0 its branch is never taken, so nothing is divided by it.
  float level;
  if (t < attack)
    level = t / attack;
  else if (t < attack + l.decay)
    level = 1 - (1 - l.sustain) * (t - attack) / l.decay;
  else
    level = l.sustain;
  // The release fades whatever level is reached, so a release that overlaps the attack or
  // decay still ends at silence without a step.
  return level * std::min(1.0f, (l.length - t) / release);
}

AudioClip synthesize(const SoundRecipe& recipe, std::string name, int sampleRate) {
  const auto samplesFor = [&](float seconds) {
    return static_cast<std::size_t>(std::lround(static_cast<double>(seconds) * sampleRate));
  };
  std::size_t total = 0;
  for (const SoundLayer& l : recipe.layers)
    total = std::max(total, samplesFor(l.start) + samplesFor(l.length));

  std::vector<float> mix(total, 0.0f);
  std::uint32_t seed = 0x2545f491u;
  for (const SoundLayer& l : recipe.layers) {
    // Each layer gets its own seed, so stacked noise layers differ.
    seed = seed * 747796405u + 2891336453u;
    const std::size_t first = samplesFor(l.start);
    renderLayer(l, seed, sampleRate, mix.data() + first,
                std::min(samplesFor(l.length), total - first));
  }

  float peak = 0;
  for (float s : mix) peak = std::max(peak, std::abs(s));
  // Only turns down, unlike SongRender's gain: a peak of 1.78 gives 0.5, while a quiet recipe
  // stays as quiet as written.
  const float gain = peak > kSynthPeak ? kSynthPeak / peak : 1.0f;

  return AudioClip(std::move(name), toPcm(mix, gain), sampleRate);
}

AudioClip synthesizeSong(const SongRecipe& song, std::string name, int sampleRate) {
  SongRender render(song, std::move(name), sampleRate);
  while (!render.advance(SongRender::kWholeSong)) {
  }
  return render.take();
}

}  // namespace engine
