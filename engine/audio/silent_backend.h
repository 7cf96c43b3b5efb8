#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace engine {

/// No device: remembers what was played, in order, so headless runs and tests can check which
/// sounds the game made. Only the latest `kMaxRecords` plays are kept: a long run (or a window
/// with no sound device) must not grow without bound. A source's own voice counts as playing for the clip's duration of
/// real time (see `advance`), as it would on a device.
class SilentBackend final : public AudioBackend {
 public:
  enum class Kind { OneShot, Play };
  struct Record {
    std::string clip;
    Kind kind;
    std::string source;  ///< name of the source's object; empty for a sound without a source
    AudioSourceId sourceId;
    float volume;
  };

  void playOneShot(const PlayRequest& request) override;
  void play(const PlayRequest& request) override;
  void stop(AudioSourceId source) override;
  [[nodiscard]] bool isPlaying(AudioSourceId source) const override;
  void releaseSource(AudioSourceId source) override;
  void setMasterVolume(float volume) override { masterVolume_ = volume; }
  void setGains(float effects, float music) override {
    effectsGain_ = effects;
    musicGain_ = music;
  }
  void advance(float realSeconds) override;
  /// Records the name only: nothing renders music for a backend that cannot sound it.
  void playMusic(std::string_view name, const std::shared_ptr<const AudioClip>& clip,
                 float volume) override;
  void stopMusic() override { music_.clear(); }
  [[nodiscard]] bool wantsMusicSamples() const override { return false; }

  static constexpr std::size_t kMaxRecords = 1024;

  /// The latest plays, oldest first.
  [[nodiscard]] const std::deque<Record>& played() const { return played_; }
  void clearPlayed() { played_.clear(); }
  [[nodiscard]] float masterVolume() const { return masterVolume_; }
  /// What loops now; empty when no music plays.
  [[nodiscard]] const std::string& music() const { return music_; }
  [[nodiscard]] float musicVolume() const { return musicVolume_; }
  /// The player's levels last set: nothing sounds, but they are kept for what asks.
  [[nodiscard]] float effectsGain() const { return effectsGain_; }
  [[nodiscard]] float musicGain() const { return musicGain_; }

 private:
  void record(const PlayRequest& request, Kind kind);

  std::deque<Record> played_;
  std::map<AudioSourceId, float> remaining_;  // seconds left on each source's own voice
  float masterVolume_ = 1;
  std::string music_;
  float musicVolume_ = 0;
  float effectsGain_ = 1;
  float musicGain_ = 1;
};

}  // namespace engine
