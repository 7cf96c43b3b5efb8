#include "engine/audio/mixer_backend.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/silent_backend.h"
#include "engine/audio/synthesizer.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::shared_ptr<const AudioClip> toneClip(float seconds) {
  SoundLayer l;
  l.wave = Wave::Sine;
  l.startHz = l.endHz = 660;
  l.length = seconds;
  l.volume = 0.5f;
  return std::make_shared<const AudioClip>(synthesize({{l}}, "tone"));
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

std::unique_ptr<MixerBackend> openOrNull(std::string& why) {
  try {
    return std::make_unique<MixerBackend>();
  } catch (const std::runtime_error& e) {
    why = e.what();
    return nullptr;
  }
}

TEST(MixerBackend, PlaysOnTheDummyDriver) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  std::string why;
  auto mixer = openOrNull(why);
  if (!mixer) GTEST_SKIP() << "no mixer: " << why;
  EXPECT_GT(mixer->deviceRate(), 0);

  const auto clip = toneClip(0.5f);
  mixer->setMasterVolume(0.7f);
  for (int i = 0; i < 40; ++i)  // more than the shared channels: the oldest is cut off
    mixer->playOneShot({clip, 0.5f, 1, "Cannon"});
  EXPECT_FALSE(mixer->isPlaying(1));

  mixer->play({clip, 1.0f, 1, "Cannon"});
  mixer->play({clip, 1.0f, 2, "Block"});
  EXPECT_TRUE(mixer->isPlaying(1));
  EXPECT_TRUE(mixer->isPlaying(2));
  mixer->stop(1);
  EXPECT_FALSE(mixer->isPlaying(1));
  EXPECT_TRUE(mixer->isPlaying(2));
  mixer->releaseSource(2);
  EXPECT_FALSE(mixer->isPlaying(2));
  mixer->play({clip, 1.0f, 3, "Again"});  // takes the released channel
  EXPECT_TRUE(mixer->isPlaying(3));
  mixer->playOneShot({nullptr, 1.0f, 0, {}});
}

// The disk driver writes what the mixer produced, so this checks the clip really reaches the
// output and the master volume really applies.
std::vector<std::int16_t> recordThroughDisk(const fs::path& file, float master) {
  ScopedEnv driver("SDL_AUDIODRIVER", "disk");
  ScopedEnv out("SDL_DISKAUDIOFILE", file.string());
  std::string why;
  auto mixer = openOrNull(why);
  if (!mixer) return {};
  mixer->setMasterVolume(master);
  mixer->playOneShot({toneClip(0.15f), 1.0f, 0, {}});
  std::this_thread::sleep_for(std::chrono::milliseconds(350));
  mixer.reset();  // closes the device and the file
  std::ifstream in(file, std::ios::binary);
  std::vector<std::int16_t> samples(fs::file_size(file) / 2);
  in.read(reinterpret_cast<char*>(samples.data()),
          static_cast<std::streamsize>(samples.size() * 2));
  return samples;
}

TEST(MixerBackend, ClipsReachTheOutputAtTheMasterVolume) {
  const fs::path file =
      fs::temp_directory_path() / ("candybeam_audio_disk_" + std::to_string(getpid()) + ".raw");
  const auto loud = recordThroughDisk(file, 1.0f);
  if (loud.empty()) GTEST_SKIP() << "the disk audio driver did not open";
  const auto quiet = recordThroughDisk(file, 0.0f);
  fs::remove(file);
  const auto peak = [](const std::vector<std::int16_t>& s) {
    int p = 0;
    for (std::int16_t v : s) p = std::max(p, std::abs(int{v}));
    return p;
  };
  // The tone peaks at half scale; the device format is 16-bit by default.
  EXPECT_GT(peak(loud), 8000);
  EXPECT_LT(peak(loud), 20000);
  EXPECT_EQ(peak(quiet), 0);
}

// Music loops on its own voice under the same master volume as the effects: the pause
// button's mute (0) silences it, its unmute (0.5) halves it, and it loops past its own end.
TEST(MixerBackend, MusicLoopsUnderTheMasterVolume) {
  const fs::path file =
      fs::temp_directory_path() / ("candybeam_music_disk_" + std::to_string(getpid()) + ".raw");
  const auto record = [&](float master) -> std::vector<std::int16_t> {
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv out("SDL_DISKAUDIOFILE", file.string());
    std::string why;
    auto mixer = openOrNull(why);
    if (!mixer) return {};
    mixer->setMasterVolume(master);
    mixer->playMusic("tone", toneClip(0.1f), 0.5f);  // loops: sounds well past 0.1 s
    std::this_thread::sleep_for(std::chrono::milliseconds(350));
    EXPECT_TRUE(mixer->musicPlaying());
    mixer->stopMusic();
    EXPECT_FALSE(mixer->musicPlaying());
    mixer.reset();
    std::ifstream in(file, std::ios::binary);
    std::vector<std::int16_t> samples(fs::file_size(file) / 2);
    in.read(reinterpret_cast<char*>(samples.data()),
            static_cast<std::streamsize>(samples.size() * 2));
    return samples;
  };
  const auto full = record(1.0f);
  if (full.empty()) GTEST_SKIP() << "the disk audio driver did not open";
  const auto half = record(0.5f);
  const auto muted = record(0.0f);
  fs::remove(file);
  // Loudest sample from 0.2 s on (stereo 44.1 kHz), after the clip's own end.
  const auto latePeak = [](const std::vector<std::int16_t>& s) {
    int p = 0;
    for (std::size_t i = 2 * 8820; i < s.size(); ++i) p = std::max(p, std::abs(int{s[i]}));
    return p;
  };
  // The tone peaks at half scale and the music voice is at half: a quarter of full scale.
  EXPECT_NEAR(latePeak(full), 8192, 1000);
  EXPECT_NEAR(latePeak(half), 4096, 600);
  EXPECT_EQ(latePeak(muted), 0);
}

// The player's levels for effects and music: each its own gain, both under the listener's
// volume, which keeps working as it did (the pause button's mute and unmute).
struct GainCase {
  const char* name;
  float master, effects, music;
  int effectPeak, musicPeak;  ///< loudest sample of a full-volume one-shot, of the music at 0.5
};

class MixerGains : public testing::TestWithParam<GainCase> {};

TEST_P(MixerGains, MultiplyWithTheMasterVolume) {
  const GainCase& c = GetParam();
  const fs::path file = fs::temp_directory_path() /
                        ("candybeam_gains_" + std::to_string(getpid()) + "_" + c.name + ".raw");
  const auto record = [&](bool music) -> std::vector<std::int16_t> {
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv out("SDL_DISKAUDIOFILE", file.string());
    std::string why;
    auto mixer = openOrNull(why);
    if (!mixer) return {};
    mixer->setMasterVolume(c.master);
    mixer->setGains(c.effects, c.music);
    if (music)
      mixer->playMusic("tone", toneClip(0.1f), 0.5f);
    else
      mixer->playOneShot({toneClip(0.3f), 1.0f, 0, {}});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    mixer.reset();
    std::ifstream in(file, std::ios::binary);
    std::vector<std::int16_t> samples(fs::file_size(file) / 2);
    in.read(reinterpret_cast<char*>(samples.data()),
            static_cast<std::streamsize>(samples.size() * 2));
    return samples;
  };
  const auto effect = record(false);
  if (effect.empty()) GTEST_SKIP() << "the disk audio driver did not open";
  const auto music = record(true);
  fs::remove(file);
  const auto peak = [](const std::vector<std::int16_t>& s) {
    int p = 0;
    for (std::int16_t v : s) p = std::max(p, std::abs(int{v}));
    return p;
  };
  EXPECT_NEAR(peak(effect), c.effectPeak, c.effectPeak / 8 + 300) << "effects";
  EXPECT_NEAR(peak(music), c.musicPeak, c.musicPeak / 8 + 300) << "music";
}

INSTANTIATE_TEST_SUITE_P(
    Table, MixerGains,
    testing::Values(GainCase{"fullLevels", 1, 1, 1, 16384, 8192},
                    GainCase{"effectsHalved", 1, 0.5f, 1, 8192, 8192},
                    GainCase{"musicOff", 1, 1, 0, 16384, 0},
                    GainCase{"unmutedAtHalfWithHalfLevels", 0.5f, 0.5f, 0.5f, 4096, 2048},
                    GainCase{"mutedWhateverTheLevels", 0, 1, 1, 0, 0}),
    [](const auto& p) { return std::string(p.param.name); });

// A level changed on the settings screen reaches the voices that already sound.
TEST(MixerBackend, GainsReachWhatAlreadyPlays) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  std::string why;
  auto mixer = openOrNull(why);
  if (!mixer) GTEST_SKIP() << "no mixer: " << why;
  const auto clip = toneClip(2);
  mixer->play({clip, 0.5f, 1, "Cannon"});
  mixer->playMusic("tone", clip, 0.5f);
  const int before = Mix_Volume(mixer->musicChannel(), -1);
  EXPECT_EQ(before, 64);
  mixer->setGains(0.5f, 0.25f);
  EXPECT_EQ(Mix_Volume(mixer->musicChannel(), -1), 16);
  int cannon = -1;
  for (int ch = 0; ch < Mix_AllocateChannels(-1); ++ch)
    if (ch != mixer->musicChannel() && Mix_Playing(ch)) cannon = ch;
  ASSERT_GE(cannon, 0);
  EXPECT_EQ(Mix_Volume(cannon, -1), 32);
  mixer->setMasterVolume(0.5f);
  EXPECT_EQ(Mix_MasterVolume(-1), 64) << "the listener's volume stays a volume of its own";
  EXPECT_EQ(Mix_Volume(mixer->musicChannel(), -1), 16);
}

TEST(OpenMixerOrSilent, FallsBackToSilenceWithOneDiagnosticLine) {
  ScopedEnv driver("SDL_AUDIODRIVER", "no_such_driver");
  std::vector<std::string> lines;
  auto backend = openMixerOrSilent([&](std::string_view l) { lines.emplace_back(l); });
  EXPECT_NE(dynamic_cast<SilentBackend*>(backend.get()), nullptr);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("audio: no sound device (", 0), 0u) << lines[0];
}

TEST(OpenMixerOrSilent, OpensTheMixerWhenADeviceIsThere) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  std::vector<std::string> lines;
  auto backend = openMixerOrSilent([&](std::string_view l) { lines.emplace_back(l); });
  if (!lines.empty()) GTEST_SKIP() << lines[0];
  EXPECT_NE(dynamic_cast<MixerBackend*>(backend.get()), nullptr);
}

}  // namespace
}  // namespace engine
