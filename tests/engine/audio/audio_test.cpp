/*
 * Drives the Audio module and AudioSource components against a silent backend that records what it
 * is asked to play, so order, volume and timing can be checked without a sound device. Calls start
 * at a source or at the module, and the tests read the result from the backend's records or from
 * isPlaying. Time moves only through engine_.frame, which keeps the durations exact.
 */
#include "engine/audio/audio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/silent_backend.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"

namespace engine {
namespace {

using Kind = SilentBackend::Kind;

// Makes a clip of zero samples at 44100 per second: 0.5 seconds gives 22050 of them. Only the
// length matters to these tests.
std::shared_ptr<const AudioClip> clipOf(const char* name, float seconds) {
  return std::make_shared<const AudioClip>(
      name, std::vector<std::int16_t>(static_cast<std::size_t>(seconds * 44100), 0));
}

class AudioTest : public testing::Test {
 protected:
  AudioTest() {
    auto backend = std::make_unique<SilentBackend>();
    // The plain pointer is taken before the backend is moved into Audio. It owns nothing and
    // serves only to read the records.
    silent_ = backend.get();
    audio_ = &engine_.addModule(std::make_unique<Audio>(engine_, std::move(backend)));
  }
  AudioSource& sourceOn(const char* name) {
    return engine_.createObject(name).addComponent<AudioSource>();
  }

  Engine engine_;
  SilentBackend* silent_ = nullptr;
  Audio* audio_ = nullptr;
  std::shared_ptr<const AudioClip> beam_ = clipOf("beam", 0.5f);
  std::shared_ptr<const AudioClip> burst_ = clipOf("burst", 0.3f);
};

TEST_F(AudioTest, RecordsOneShotsAndPlaysInOrder) {
  AudioSource& cannon = sourceOn("Cannon");
  AudioSource& block = sourceOn("Block");
  cannon.volume = 0.8f;
  cannon.setClip(beam_);

  cannon.playOneShot(burst_);
  cannon.play();
  cannon.playOneShot(burst_, 0.5f);  // overlaps the first
  block.playOneShot(burst_);
  audio_->playOneShot(clipOf("click", 0.05f), 0.3f);
  cannon.playOneShot(nullptr);  // nothing to play, nothing recorded

  const auto& p = silent_->played();
  // Must stop the test on a mismatch, because the loop below indexes want, which has five entries,
  // by the size of p.
  ASSERT_EQ(p.size(), 5u);
  const struct {
    const char* clip;
    Kind kind;
    const char* source;
    // A one-shot's own scale multiplies the source volume: 0.8 times 0.5 gives the 0.4 of the
    // third row. A sound played on the module itself has no source, hence the empty name and the
    // id 0.
    float volume;
  } want[] = {{"burst", Kind::OneShot, "Cannon", 0.8f},
              {"beam", Kind::Play, "Cannon", 0.8f},
              {"burst", Kind::OneShot, "Cannon", 0.4f},
              {"burst", Kind::OneShot, "Block", 1.0f},
              {"click", Kind::OneShot, "", 0.3f}};
  for (std::size_t i = 0; i < p.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(p[i].clip, want[i].clip);
    EXPECT_EQ(p[i].kind, want[i].kind);
    EXPECT_EQ(p[i].source, want[i].source);
    EXPECT_FLOAT_EQ(p[i].volume, want[i].volume);
  }
  EXPECT_EQ(p[0].sourceId, p[1].sourceId);
  EXPECT_NE(p[0].sourceId, p[3].sourceId);
  EXPECT_EQ(p[4].sourceId, 0u);
}

TEST_F(AudioTest, KeepsOnlyTheLatestPlaysSoALongRunStaysSmall) {
  const auto click = clipOf("click", 0.05f);
  const auto last = clipOf("last", 0.05f);
  // Five times the limit plus the final clip overruns the record list, which must drop old entries
  // and keep the newest at the back.
  for (std::size_t i = 0; i < 5 * SilentBackend::kMaxRecords; ++i) audio_->playOneShot(click, 1);
  audio_->playOneShot(last, 1);
  EXPECT_EQ(silent_->played().size(), SilentBackend::kMaxRecords);
  EXPECT_EQ(silent_->played().back().clip, "last");
}

TEST_F(AudioTest, PlayRunsForTheClipInRealTimeAndRestarts) {
  AudioSource& s = sourceOn("Cannon");
  s.setClip(beam_);
  EXPECT_FALSE(s.isPlaying());
  s.play();
  EXPECT_TRUE(s.isPlaying());
  // A nearly stopped game does not hold sounds back.
  engine_.time().timeScale = 0.001f;
  // The clip lasts 0.5 seconds. After the restart, the second 0.3 second frame brings the total to
  // 0.6, so the sound would be over had play() not begun again. The third frame puts the restarted
  // sound at 0.6 and ends it.
  engine_.frame(0.3f);
  EXPECT_TRUE(s.isPlaying());
  s.play();  // from the beginning again
  engine_.frame(0.3f);
  EXPECT_TRUE(s.isPlaying());
  engine_.frame(0.3f);
  EXPECT_FALSE(s.isPlaying());

  s.play();
  s.stop();
  EXPECT_FALSE(s.isPlaying());
  s.play();
  s.setClip(nullptr);
  s.play();  // no clip: the old sound still ends
  EXPECT_FALSE(s.isPlaying());
  // Four calls to play() had a clip; the last one had none and leaves no record.
  EXPECT_EQ(silent_->played().size(), 4u);
}

TEST_F(AudioTest, OneShotsDoNotCountAsPlaying) {
  AudioSource& s = sourceOn("Cannon");
  s.playOneShot(beam_);
  EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioTest, DestroyingTheObjectStopsItsOwnVoice) {
  AudioSource& s = sourceOn("Cannon");
  s.setClip(beam_);
  s.play();
  // The id is kept because the source goes away with its object. The 0.01 second frame is far
  // shorter than the clip, so the voice cannot have ended by itself.
  const AudioSourceId id = silent_->played().back().sourceId;
  ASSERT_TRUE(silent_->isPlaying(id));
  engine_.destroy(s.object());
  engine_.frame(0.01f);
  EXPECT_FALSE(silent_->isPlaying(id));
}

// Without the module each call must do nothing rather than fail, even with a clip set.
TEST(AudioSourceAlone, IsQuietWithoutAnAudioModule) {
  Engine engine;
  AudioSource& s = engine.createObject("Lonely").addComponent<AudioSource>();
  s.setClip(clipOf("beam", 0.5f));
  s.play();
  s.playOneShot(s.clip());
  EXPECT_FALSE(s.isPlaying());
  s.stop();
}

struct VolumeCase {
  float asked, got;
};
// GoogleTest finds this by argument-dependent lookup and prints the asked volume instead of raw
// bytes.
void PrintTo(const VolumeCase& c, std::ostream* os) { *os << c.asked; }

// AudioTest is already a test fixture, so only the parameter interface is added.
class MasterVolume : public AudioTest, public testing::WithParamInterface<VolumeCase> {};

TEST_P(MasterVolume, IsClampedToTheUnitRange) {
  EXPECT_EQ(audio_->masterVolume(), 1.0f);
  audio_->setMasterVolume(GetParam().asked);
  EXPECT_EQ(audio_->masterVolume(), GetParam().got);
  EXPECT_EQ(silent_->masterVolume(), GetParam().got);
}

// These cases run for both MasterVolume tests, including the one defined further down. NaN needs
// its own row: every ordered comparison with it is false, so a plain clamp would let it through,
// and 0 is expected.
INSTANTIATE_TEST_SUITE_P(Table, MasterVolume,
                         testing::Values(VolumeCase{0.5f, 0.5f}, VolumeCase{0, 0}, VolumeCase{1, 1},
                                         VolumeCase{-0.2f, 0}, VolumeCase{3, 1},
                                         VolumeCase{std::nanf(""), 0}));

TEST_P(MasterVolume, PlayerLevelsAreClampedAndLeaveTheMasterVolumeAlone) {
  audio_->setMasterVolume(0.5f);  // the pause button's unmute
  audio_->setEffectsVolume(GetParam().asked);
  audio_->setMusicVolume(GetParam().asked);
  EXPECT_EQ(audio_->effectsVolume(), GetParam().got);
  EXPECT_EQ(audio_->musicVolume(), GetParam().got);
  EXPECT_EQ(silent_->effectsGain(), GetParam().got);
  EXPECT_EQ(silent_->musicGain(), GetParam().got);
  EXPECT_EQ(audio_->masterVolume(), 0.5f);
  EXPECT_EQ(silent_->masterVolume(), 0.5f);
}

TEST_F(AudioTest, SourceVolumeIsClampedToo) {
  AudioSource& s = sourceOn("Cannon");
  // Too loud ends at 1 and negative at 0 in the record; the public volume field itself accepts
  // either value.
  s.volume = 2;
  s.playOneShot(burst_, 2);
  s.volume = -1;
  s.playOneShot(burst_);
  EXPECT_EQ(silent_->played()[0].volume, 1.0f);
  EXPECT_EQ(silent_->played()[1].volume, 0.0f);
}

}  // namespace
}  // namespace engine
