/*
 * Measures what synthesize() renders instead of comparing stored audio: peak level, zero crossings
 * and clip length are computed from the samples and held against values worked out from the layer.
 * tone() builds the layer, a test changes the few fields it is about, and peakOf() or cyclesIn()
 * reads the result. The envelope is also checked directly through envelopeAt(), which needs no
 * clip.
 */
#include "engine/audio/synthesizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ostream>

namespace engine {
namespace {

constexpr int kRate = 44100;

// Equal start and end frequencies mean no sweep; fields not set here keep their defaults.
SoundLayer tone(Wave wave, float hz, float length) {
  SoundLayer l;
  l.wave = wave;
  l.startHz = l.endHz = hz;
  l.length = length;
  return l;
}

// Looks at samples from `from` up to but not including `to`, which is cut to the clip's length. An
// empty range gives 0.
int peakOf(const AudioClip& clip, std::size_t from = 0, std::size_t to = SIZE_MAX) {
  int peak = 0;
  to = std::min(to, clip.samples().size());
  for (std::size_t i = from; i < to; ++i) peak = std::max(peak, std::abs(int{clip.samples()[i]}));
  return peak;
}

// Rising zero crossings: one per cycle of a periodic wave.
int cyclesIn(const AudioClip& clip) {
  int n = 0;
  const auto& s = clip.samples();
  // Needs a negative sample before the crossing, so a wave that starts at zero and rises does not
  // have its first cycle counted.
  for (std::size_t i = 1; i < s.size(); ++i)
    if (s[i - 1] < 0 && s[i] >= 0) ++n;
  return n;
}

TEST(Synthesizer, LengthIsTheLatestLayerEnd) {
  SoundLayer a = tone(Wave::Sine, 440, 0.3f);
  SoundLayer b = tone(Wave::Triangle, 660, 0.25f);
  b.start = 0.4f;
  const AudioClip clip = synthesize({{a, b}}, "two", kRate);
  EXPECT_EQ(clip.name(), "two");
  EXPECT_EQ(clip.sampleRate(), kRate);
  // The second layer ends last: 0.4 + 0.25 = 0.65 s, which is 28665 samples. Adding 0.5 before the
  // cast rounds to the nearest.
  EXPECT_EQ(clip.samples().size(), static_cast<std::size_t>(0.65 * kRate + 0.5));
  EXPECT_NEAR(clip.duration(), 0.65f, 1e-4f);
  // Nothing sounds in the gap between the two layers.
  EXPECT_EQ(peakOf(clip, static_cast<std::size_t>(0.3 * kRate) + 1,
                   static_cast<std::size_t>(0.4 * kRate)),
            0);
  EXPECT_GT(peakOf(clip, static_cast<std::size_t>(0.45 * kRate)), 10000);
}

TEST(Synthesizer, LoudStacksAreScaledBelowFullScaleQuietOnesAreLeftAlone) {
  SoundRecipe loud;
  // Five equal square waves add up to about five times full scale, so they have to be scaled down.
  for (int i = 0; i < 5; ++i) loud.layers.push_back(tone(Wave::Square, 200, 0.2f));
  const int loudPeak = peakOf(synthesize(loud, "loud", kRate));
  EXPECT_LE(loudPeak, static_cast<int>(kSynthPeak * 32767) + 1);
  EXPECT_GE(loudPeak, static_cast<int>(0.85f * 32767));

  SoundLayer quiet = tone(Wave::Sine, 300, 0.2f);
  quiet.volume = 0.25f;
  // A quiet recipe is not raised to the peak: a volume of 0.25 stays near 8192.
  EXPECT_NEAR(peakOf(synthesize({{quiet}}, "quiet", kRate)), 0.25 * 32767, 100);
}

struct PitchCase {
  const char* name;
  Wave wave;
  float startHz, endHz;
  SweepCurve curve;
  double cycles;  // over one second
};

void PrintTo(const PitchCase& c, std::ostream* os) { *os << c.name; }

class SynthesizerPitch : public testing::TestWithParam<PitchCase> {};

TEST_P(SynthesizerPitch, CyclesMatchTheFrequency) {
  const PitchCase& c = GetParam();
  SoundLayer l = tone(c.wave, c.startHz, 1.0f);
  l.endHz = c.endHz;
  l.curve = c.curve;
  const int cycles = cyclesIn(synthesize({{l}}, "pitch", kRate));
  // Allows one percent plus two cycles, the two being for the clip's ends: 12 at 1000 cycles, 7 at
  // 500.
  EXPECT_NEAR(cycles, c.cycles, c.cycles * 0.01 + 2) << c.name;
}

// Over one second the cycle count equals the mean frequency. From 200 to 800 that is 500 for the
// linear sweep, but 600 / ln 4, about 433, for the exponential one. The gap is far wider than the
// tolerance, so mixed-up curves fail. A falling sweep has the same mean as a rising one.
INSTANTIATE_TEST_SUITE_P(
    Waves, SynthesizerPitch,
    testing::Values(PitchCase{"sine", Wave::Sine, 1000, 1000, SweepCurve::Linear, 1000},
                    PitchCase{"square", Wave::Square, 250, 250, SweepCurve::Linear, 250},
                    PitchCase{"triangle", Wave::Triangle, 440, 440, SweepCurve::Linear, 440},
                    PitchCase{"saw", Wave::Saw, 300, 300, SweepCurve::Linear, 300},
                    // Sweeps: the mean frequency differs between the two curves.
                    PitchCase{"linear", Wave::Sine, 200, 800, SweepCurve::Linear, 500},
                    PitchCase{"exponential", Wave::Sine, 200, 800, SweepCurve::Exponential,
                              600 / std::log(4.0)},
                    PitchCase{"falling", Wave::Sine, 800, 200, SweepCurve::Exponential,
                              600 / std::log(4.0)}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(Synthesizer, EnvelopeShapesTheSound) {
  SoundLayer l = tone(Wave::Sine, 500, 1.0f);
  l.attack = 0.1f;
  l.decay = 0.2f;
  l.sustain = 0.0f;
  l.release = 0.1f;
  // The attack ends at 0.1 s and the decay at 0.3 s. So 0.05 s is halfway up and 0.2 s halfway
  // down, both 0.5. Before 0 and from the full length on, the level is 0.
  EXPECT_FLOAT_EQ(envelopeAt(l, 0.05f), 0.5f);
  EXPECT_FLOAT_EQ(envelopeAt(l, 0.1f), 1.0f);
  EXPECT_NEAR(envelopeAt(l, 0.2f), 0.5f, 1e-5f);
  EXPECT_EQ(envelopeAt(l, 0.5f), 0.0f);
  EXPECT_EQ(envelopeAt(l, -0.01f), 0.0f);
  EXPECT_EQ(envelopeAt(l, 1.0f), 0.0f);

  const AudioClip clip = synthesize({{l}}, "env", kRate);
  EXPECT_GT(peakOf(clip, 0, kRate / 5), 28000);
  EXPECT_EQ(peakOf(clip, static_cast<std::size_t>(0.31 * kRate)), 0) << "sustain 0 is silence";

  // The release fades from the level reached, even when it starts mid-decay.
  l.sustain = 0.5f;
  // The release now starts at 1.0 - 0.5 = 0.5 s from the sustain level of 0.5. At 0.75 s it is
  // half done, which leaves 0.25.
  l.release = 0.5f;
  EXPECT_NEAR(envelopeAt(l, 0.75f), 0.5f * 0.5f, 1e-5f);
}

TEST(Synthesizer, InstantEdgesAreRampedSoTheyDoNotClick) {
  SoundLayer l = tone(Wave::Square, 200, 0.1f);
  l.attack = 0;
  l.release = 0;
  const AudioClip clip = synthesize({{l}}, "edges", kRate);
  const auto& s = clip.samples();
  EXPECT_EQ(s.front(), 0);
  // Five samples are about 0.1 ms: the square wave must still be climbing here, yet reach nearly
  // full level later on.
  EXPECT_LT(std::abs(int{s[5]}), 3000);
  EXPECT_LT(std::abs(int{s.back()}), 1000);
  EXPECT_GT(peakOf(clip), 29000);
}

TEST(Synthesizer, NoiseIsReproducibleAndDarkerAtLowRates) {
  SoundLayer bright = tone(Wave::Noise, 22050, 0.5f);
  SoundLayer dark = tone(Wave::Noise, 500, 0.5f);
  const AudioClip a = synthesize({{bright}}, "n", kRate);
  // Equal samples from two calls show that no random state is carried over from one rendering to
  // the next.
  EXPECT_EQ(a.samples(), synthesize({{bright}}, "n", kRate).samples());
  EXPECT_GT(peakOf(a), 10000);
  // Sign changes per second follow the rate values are drawn at.
  const auto signChanges = [](const AudioClip& c) {
    int n = 0;
    for (std::size_t i = 1; i < c.samples().size(); ++i)
      n += (c.samples()[i - 1] < 0) != (c.samples()[i] < 0);
    return n;
  };
  // The two rates are 44 times apart; asking for a factor of 5 leaves wide room for chance.
  EXPECT_GT(signChanges(a), 5 * signChanges(synthesize({{dark}}, "d", kRate)));
}

}  // namespace
}  // namespace engine
