/*
 * Turns layer and song descriptions into 16-bit PCM clips by mixing in floating point first. Both
 * entry points zero a mix buffer, have renderLayer add oscillator output shaped by envelopeAt,
 * then measure the peak and pass one gain to toPcm. Sound layers go straight into the mix at their
 * offsets, while each song note is rendered into a scratch buffer and copied in with wrap-around.
 * Noise seeds advance in layer or note order, so reordering a recipe changes its noise.
 */
#include "engine/audio/synthesizer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace engine {
namespace {

constexpr float kMinRamp = 0.002f;

// Small deterministic noise source: the same recipe always renders the same clip.
class NoiseSource {
 public:
  // A zero state would stay zero through every shift and xor, so a zero seed is replaced.
  explicit NoiseSource(std::uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
  float next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_) / 2147483648.0f - 1.0f;
  }

 private:
  std::uint32_t state_;
};

float frequencyAt(const SoundLayer& l, float u) {
  if (l.startHz == l.endHz) return l.startHz;
  // Equal steps of u multiply the pitch by equal ratios: 220 to 880 Hz passes 440 at u = 0.5,
  // where the linear curve gives 550. Both ends must be above zero.
  if (l.curve == SweepCurve::Exponential) return l.startHz * std::pow(l.endHz / l.startHz, u);
  return l.startHz + (l.endHz - l.startHz) * u;
}

std::vector<std::int16_t> toPcm(const std::vector<float>& mix, float gain) {
  std::vector<std::int16_t> pcm(mix.size());
  for (std::size_t i = 0; i < mix.size(); ++i) {
    const float s = std::clamp(mix[i] * gain, -1.0f, 1.0f);
    pcm[i] = static_cast<std::int16_t>(std::lround(s * 32767.0f));
  }
  return pcm;
}

}  // namespace

void renderLayer(const SoundLayer& l, std::uint32_t seed, int sampleRate, float* out,
                 std::size_t count) {
  NoiseSource noise(seed);
  float held = noise.next(), target = noise.next();
  double phase = 0;  // in cycles, 0..1
  const double rate = sampleRate;
  for (std::size_t i = 0; i < count; ++i) {
    const float t = static_cast<float>(static_cast<double>(i) / rate);
    const auto p = static_cast<float>(phase);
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
        v = held + (target - held) * p;
        break;
    }
    // Adds rather than assigns, so layers can overlap; the caller must supply a zeroed or already
    // mixed buffer.
    out[i] += v * envelopeAt(l, t) * l.volume;
    // Phase is accumulated from the current pitch, which keeps the waveform continuous while the
    // pitch sweeps.
    phase += frequencyAt(l, t / l.length) / rate;
    if (phase >= 1) {
      // Drops whole cycles, since a pitch above the sample rate can advance more than one per
      // sample; noise still draws just one new value then.
      phase -= std::floor(phase);
      held = target;
      target = noise.next();
    }
  }
}

float envelopeAt(const SoundLayer& l, float t) {
  if (t < 0 || t >= l.length) return 0;
  const float attack = std::max(l.attack, kMinRamp);
  // With length 0.1 and release 0.05, the fade factor at t = 0.075 is 0.5.
  const float release = std::max(l.release, kMinRamp);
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
    seed = seed * 747796405u + 2891336453u;
    const std::size_t first = samplesFor(l.start);
    // Start and length are rounded separately here just as for the total, so the layer fits the
    // buffer.
    renderLayer(l, seed, sampleRate, mix.data() + first,
                std::min(samplesFor(l.length), total - first));
  }

  float peak = 0;
  for (float s : mix) peak = std::max(peak, std::abs(s));
  const float gain = peak > kSynthPeak ? kSynthPeak / peak : 1.0f;

  return AudioClip(std::move(name), toPcm(mix, gain), sampleRate);
}

AudioClip synthesizeSong(const SongRecipe& song, std::string name, int sampleRate) {
  const auto samplesFor = [&](double seconds) {
    return static_cast<std::size_t>(std::llround(seconds * sampleRate));
  };
  const double beat = 60.0 / song.tempo;
  // At least one sample, because the note position below is taken modulo the total.
  const std::size_t total = std::max<std::size_t>(1, samplesFor(song.seconds()));
  std::vector<float> mix(total, 0.0f);
  std::vector<float> note;
  std::uint32_t seed = 0x51ed270bu;
  for (const SongTrack& track : song.tracks) {
    for (const SongNote& n : track.notes) {
      SoundLayer l = track.instrument;
      l.startHz = n.hz;
      l.endHz = std::clamp(n.hz * track.sweep, 1.0f, 22050.0f);
      l.length = static_cast<float>(n.beats * beat * track.gate);
      // Clears the reused buffer, as renderLayer adds to what is there.
      note.assign(std::max<std::size_t>(1, samplesFor(l.length)), 0.0f);
      seed = seed * 747796405u + 2891336453u;
      renderLayer(l, seed, sampleRate, note.data(), note.size());
      // A note ringing past the end comes back in at the start: the loop has no seam.
      std::size_t at = samplesFor(n.beat * beat) % total;
      // In a 1000-sample loop, a 300-sample note at 900 fills the last 100 samples, then 0 to 199.
      for (float v : note) {
        mix[at] += v;
        if (++at == total) at = 0;
      }
    }
  }
  float peak = 0;
  for (float s : mix) peak = std::max(peak, std::abs(s));
  const float gain = peak > 0 ? kSynthPeak / peak : 1.0f;  // every song as loud as the next
  return AudioClip(std::move(name), toPcm(mix, gain), sampleRate);
}

}  // namespace engine
